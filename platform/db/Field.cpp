/*
 * Converts between the values a data set holds and the types callers ask for. A field keeps no
 * value of its own: reads fetch it from the data set by m_index, and the setters go through
 * SetValue, which checks or converts by m_dataType before storing. Null reads as 0, false, an
 * empty string or an invalid date. Handlers can step in where text is shown or entered.
 */
#include "platform/db/Field.h"

#include "platform/db/DataSet.h"
#include "platform/db/DatabaseError.h"

TField::TField(TDataSet& dataSet, int index, QString fieldName, TFieldType dataType, int size)
    : m_dataSet(dataSet), m_index(index), m_fieldName(std::move(fieldName)), m_dataType(dataType), m_size(size)
{
}

int TField::DisplayWidth() const
{
    // A width set explicitly wins; otherwise a string of size 30 gets 30, and one without a size
    // gets 20.
    if (m_displayWidth > 0)
        return m_displayWidth;
    switch (m_dataType) {
    case TFieldType::ftInteger: return 11;
    case TFieldType::ftSmallint: return 6;
    case TFieldType::ftString: return m_size > 0 ? m_size : 20;
    case TFieldType::ftBoolean: return 5;
    case TFieldType::ftDateTime: return 18;
    }
    return 10;
}

QVariant TField::Value() const { return m_dataSet.FieldValue(m_index); }

bool TField::IsNull() const { return Value().isNull(); }

void TField::SetValue(const QVariant& value)
{
    // Blank text clears a number, boolean or date field, while a string field keeps it as text,
    // distinct from null.
    if (value.isNull() || (m_dataType != TFieldType::ftString && value.typeId() == QMetaType::QString
                           && value.toString().trimmed().isEmpty())) {
        m_dataSet.SetFieldValue(m_index, QVariant());
        return;
    }
    switch (m_dataType) {
    case TFieldType::ftInteger:
    case TFieldType::ftSmallint: {
        bool ok = false;
        // Read as 64 bits so that 40000 for a ftSmallint field reaches the range check below
        // instead of wrapping round.
        const qlonglong number = value.typeId() == QMetaType::QString ? value.toString().trimmed().toLongLong(&ok)
                                                                       : value.toLongLong(&ok);
        const qlonglong low = m_dataType == TFieldType::ftSmallint ? -32768 : -2147483648LL;
        const qlonglong high = m_dataType == TFieldType::ftSmallint ? 32767 : 2147483647LL;
        if (!ok || number < low || number > high)
            throw EDatabaseError(QStringLiteral("%1: '%2' nie je platná hodnota poľa %3.")
                                     .arg(m_dataSet.DisplayName(), value.toString(), m_fieldName));
        m_dataSet.SetFieldValue(m_index, int(number));
        return;
    }
    case TFieldType::ftString: {
        const QString text = value.toString();
        // Longer text is cut without an error: size 3 turns "abcdef" into "abc".
        m_dataSet.SetFieldValue(m_index, m_size > 0 ? text.left(m_size) : text);
        return;
    }
    case TFieldType::ftBoolean:
        m_dataSet.SetFieldValue(m_index, value.toBool());
        return;
    case TFieldType::ftDateTime:
        m_dataSet.SetFieldValue(m_index, value.toDateTime());
        return;
    }
}

int TField::AsInteger() const
{
    const QVariant value = Value();
    if (value.isNull())
        return 0;
    // Text that is no number gives 0 here, where SetValue would throw for an integer field.
    if (value.typeId() == QMetaType::QString)
        return value.toString().trimmed().toInt();
    return value.toInt();
}

void TField::SetAsInteger(int value) { SetValue(value); }

QString TField::AsString() const
{
    const QVariant value = Value();
    if (value.isNull())
        return QString();
    switch (m_dataType) {
    case TFieldType::ftBoolean: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TFieldType::ftDateTime: return value.toDateTime().toString(QStringLiteral("d.M.yyyy H:mm:ss"));
    default: return value.toString();
    }
}

void TField::SetAsString(const QString& value) { SetValue(value); }

bool TField::AsBoolean() const
{
    const QVariant value = Value();
    return !value.isNull() && value.toBool();
}

void TField::SetAsBoolean(bool value) { SetValue(value); }

QDateTime TField::AsDateTime() const
{
    const QVariant value = Value();
    return value.isNull() ? QDateTime() : value.toDateTime();
}

// An invalid date is stored as null, matching what AsDateTime returns for null.
void TField::SetAsDateTime(const QDateTime& value) { SetValue(value.isValid() ? QVariant(value) : QVariant()); }

QString TField::textFor(bool display) const
{
    QString text = AsString();
    // The handler starts from the plain AsString text.
    if (OnGetText)
        OnGetText(const_cast<TField&>(*this), text, display);
    return text;
}

void TField::SetText(const QString& text)
{
    // A handler replaces the plain assignment: nothing is stored unless it does so itself.
    if (OnSetText)
        OnSetText(*this, text);
    else
        SetValue(text);
}
