#pragma once

#include <QString>

class TDBEdit;
class TLabel;

// What the test runner and practice share in putting a question and taking its answer.

// The number of random questions for a form that was given no count (the main window's start).
inline constexpr int DefaultRandomCount = 10;

// The caption with the code page 1250 code of its first character moved by delta, in one byte:
// the direction labels trade places by recasing their first letters.
QString RecaseFirst(const QString& caption, int delta);

// The key filter of an answer edit: backspace, space, digits, round brackets, ASCII letters and
// the codes 128 to 255 pass, every other character is dropped; a digit becomes its subscript
// character.
void AnswerKeyPress(unsigned char& key);

// Shows the question in direction 0 (name shown, formula asked) or 1 (formula shown, name asked):
// the two labels trade captions and the question edit shows the other field; the direction is
// kept in the question label's Tag, and nothing changes when it is already that direction.
void SetQuestionDirection(TLabel& question, TLabel& answer, TDBEdit& questionEdit, int direction);

