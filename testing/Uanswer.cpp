/*
 * Recases captions, filters answer keys and switches the direction of a question, working on the
 * controls passed in and keeping no state of its own.
 */
#include "testing/Uanswer.h"

#include "core/Ucommon.h"
#include "platform/sys/Cp1250.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBControls.h"

QString RecaseFirst(const QString& caption, int delta)
{
    if (caption.isEmpty())
        return caption;
    const int code = Cp1250Code(caption[0]);
    if (code < 0)
        return caption;
    // With delta -32, 'n' (110) becomes 'N' (78); the mask keeps the sum within one byte.
    const QChar first = Cp1250Char((code + delta) & 0xFF);
    if (first.isNull())
        return caption;
    return first + caption.mid(1);
}

void AnswerKeyPress(unsigned char& key)
{
    const bool digit = key >= '0' && key <= '9';
    // Brackets pass: they group the formulas of many compounds, and a formula is judged exactly.
    const bool passes = key == 8 || key == ' ' || digit || key == '(' || key == ')' || (key >= 'A' && key <= 'Z')
                        || (key >= 'a' && key <= 'z') || key >= 128;
    if (!passes)
        key = 0;
    else if (digit)
        key = static_cast<unsigned char>(SubscriptDigits[key - '0'].toLatin1());
}

void SetQuestionDirection(TLabel& question, TLabel& answer, TDBEdit& questionEdit, int direction)
{
    // Without this return, a repeated call would trade the captions back while the field stayed
    // the same.
    if (direction == Tag(&question))
        return;
    const QString shown = question.Caption();
    // The caption moving to the question gains a capital, the other loses it.
    question.SetCaption(RecaseFirst(answer.Caption(), -32));
    answer.SetCaption(RecaseFirst(shown, 32));
    SetTag(&question, direction);
    questionEdit.SetDataField(direction == 1 ? QStringLiteral("VZOREC") : QStringLiteral("NAZOV"));
}
