#pragma once

#include <QChar>
#include <QString>

// Shared routines of the program: formula notation, password scrambling and the file copy.

// The characters that the face AIndex draws as the subscript digits 0 to 9.
inline constexpr QChar SubscriptDigits[10] = {u'#', u'$', u'&', u'@', u'[', u']', u'^', u'{', u'|', u'}'};

// Texts of the program hold at most this many characters.
inline constexpr int MaxTextLength = 255;

// Stored formula (plain digits) -> display form (subscript characters).
QString FormulaToDisplay(const QString& text);
// The digit that a subscript character stands for; any other character comes back as it is.
QChar DisplayCharToDigit(QChar c);
// Display form -> stored formula.
QString DisplayToFormula(const QString& text);
// True when every character is "0" to "9"; true for the empty text.
bool IsAllDigits(const QString& text);

// One-way: the empty text for the empty password, otherwise 16 printable characters from
// "@" (0x40) to "~" (0x7E).
QString ScramblePassword(const QString& password);

// Copies source over destination in blocks of 8096 bytes. True when both files opened and
// every block was read and written. A source that cannot be opened leaves the destination as
// it was; copying a file onto itself (under any name) leaves it intact and returns true.
bool CopyFile(const QString& source, const QString& destination);

// Copies source onto destination so that a cut at any moment leaves either the destination
// as it was or the whole copy: the blocks go to temporary, which is synced and only then
// renamed onto destination. Whatever lay under temporary is removed first, and a copy that
// fails leaves nothing there. True when the whole copy is in place.
bool CopyFileWhole(const QString& source, const QString& destination, const QString& temporary);

// Status-line hints (THint).
#include "platform/ui/Types.h"

#include <QLabel>
#include <QPointer>
#include <memory>

// Makes a form's status label follow the application's hint while the binder lives. Binders
// nest: each saves the hint event it found and gives it back when it is destroyed.
class THint {
public:
    explicit THint(QLabel* label);
    ~THint();
    THint(const THint&) = delete;
    THint& operator=(const THint&) = delete;

    void DoHint();

private:
    void show(const QString& text);

    TNotifyEvent FSavedOnHint;
    QPointer<QLabel> FLabel;  // not owned
};

// A form's status line follows the hints while the form is shown. A binder still held (a showing
// that ended without its close) hands back first, so the new one saves the right handler.
void BindHint(std::unique_ptr<THint>& hint, QLabel* label);
