#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

class TDataSet;

enum class TFieldType { ftInteger, ftSmallint, ftString, ftBoolean, ftDateTime };

// One column of a data set, reading and writing the data set's current record.
class TField {
public:
    using GetTextEvent = std::function<void(TField& sender, QString& text, bool displayText)>;
    using SetTextEvent = std::function<void(TField& sender, const QString& text)>;

    TField(TDataSet& dataSet, int index, QString fieldName, TFieldType dataType, int size);

    TDataSet& DataSet() const { return m_dataSet; }
    int Index() const { return m_index; }
    const QString& FieldName() const { return m_fieldName; }
    TFieldType DataType() const { return m_dataType; }
    int Size() const { return m_size; }  // characters of a string field, 0 otherwise

    // Presentation, read by the data-aware controls.
    QString DisplayLabel() const { return m_displayLabel.isEmpty() ? m_fieldName : m_displayLabel; }
    void SetDisplayLabel(const QString& label) { m_displayLabel = label; }
    int DisplayWidth() const;  // in characters
    void SetDisplayWidth(int width) { m_displayWidth = width; }
    bool Visible = true;
    bool ReadOnly = false;
    GetTextEvent OnGetText;
    SetTextEvent OnSetText;

    QVariant Value() const;        // null for an empty field or an empty data set
    void SetValue(const QVariant& value);
    bool IsNull() const;
    void Clear() { SetValue(QVariant()); }

    int AsInteger() const;         // 0 when null
    void SetAsInteger(int value);
    QString AsString() const;      // the empty text when null
    void SetAsString(const QString& value);
    bool AsBoolean() const;        // false when null
    void SetAsBoolean(bool value);
    QDateTime AsDateTime() const;  // invalid when null
    void SetAsDateTime(const QDateTime& value);

    // The text a control shows (displayText) or edits, through OnGetText when set.
    QString DisplayText() const { return textFor(true); }
    QString Text() const { return textFor(false); }
    // Stores a text typed into a control, through OnSetText when set.
    void SetText(const QString& text);

private:
    friend class TDataSet;
    void rebind(int index, TFieldType dataType, int size)
    {
        m_index = index;
        m_dataType = dataType;
        m_size = size;
    }
    QString textFor(bool display) const;

    TDataSet& m_dataSet;
    int m_index;
    QString m_fieldName;
    TFieldType m_dataType;
    int m_size;
    QString m_displayLabel;
    int m_displayWidth = 0;
};
