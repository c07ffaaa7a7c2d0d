/*
 * Builds a test name from a number and a description, keeping only ASCII letters and digits.
 */
#include "support/CaseName.h"

std::string CaseName(std::size_t index, const QString& description)
{
    std::string name = std::to_string(index);
    // Starts true to part number from text; a run gives one underscore, a trailing one none: 3 and
    // "a, b!" give "3_a_b".
    bool gap = true;
    for (const QChar c : description.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')) {
            if (gap)
                name += '_';
            name += char(u);
            gap = false;
        } else {
            gap = true;
        }
    }
    return name;
}
