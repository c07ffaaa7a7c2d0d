#pragma once

#include <QChar>

// The code page 1250 byte of a character (0..255), or -1 when the code page lacks it.
int Cp1250Code(QChar c);
// The character of a code page 1250 byte; 0 for a code outside 0..255.
QChar Cp1250Char(int code);
