#pragma once

#include <QString>

// The full path of the running program; every other path of the program derives from it.
QString ExeName();
// Stands the program somewhere else: tests start the forms from a program directory of their own.
void SetExeName(const QString& path);
