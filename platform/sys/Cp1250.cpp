#include "platform/sys/Cp1250.h"

#include <QHash>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// Both directions are read once from Qt's own converter (ICU's windows-1250) and kept: the
// key filters ask per keystroke and the fold table per character.
struct Cp1250Tables {
    QChar chars[256];
    QHash<char16_t, int> codes;

    Cp1250Tables()
    {
        for (int code = 0; code < 256; ++code) {
            QStringDecoder decoder("windows-1250");
            const QString decoded = decoder.decode(QByteArray(1, char(code)));
            if (decoded.size() != 1 || decoder.hasError())
                continue;
            QStringEncoder encoder("windows-1250");
            const QByteArray back = encoder.encode(decoded);
            if (encoder.hasError() || back.size() != 1 || quint8(back[0]) != code)
                continue;
            chars[code] = decoded[0];
            codes.insert(decoded[0].unicode(), code);
        }
    }
};

const Cp1250Tables& tables()
{
    static const Cp1250Tables instance;
    return instance;
}

}  // namespace

int Cp1250Code(QChar c)
{
    if (c.isSurrogate())
        return -1;
    return tables().codes.value(c.unicode(), -1);
}

QChar Cp1250Char(int code)
{
    if (code < 0 || code > 255)
        return QChar();
    return tables().chars[code];
}
