#include "Tobrin/platform/desktop/IniText.h"

using namespace Qt::Literals::StringLiterals;

namespace tobrin::desktop {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool isHexDigit(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

void appendKey(const QString &key, QByteArray &out)
{
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == u'/') {
            out += '\\';
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'
            || c == u'-' || c == u'.') {
            out += static_cast<char>(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHex[(c >> shift) & 0xF];
        }
    }
}

// A quoted value: quotes keep commas, semicolons and outer blanks; escapes keep quotes, backslashes and control
// characters. A "\x" escape takes every hex digit after it, so a digit that follows one is escaped too.
void appendQuoted(QStringView text, bool bytes, QByteArray &out)
{
    out += '"';
    bool escapeDigit = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool escape = c < 0x20 || c == 0x7F || (bytes && c > 0x7F) || (escapeDigit && isHexDigit(c));
        escapeDigit = false;
        if (escape) {
            out += "\\x";
            out += QByteArray::number(c, 16);
            escapeDigit = true;
        } else if (c == u'"' || c == u'\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // A surrogate pair is encoded as one character.
            const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            out += text.mid(i, length).toUtf8();
            i += length - 1;
        }
    }
    out += '"';
}

void appendValue(const QVariant &value, QByteArray &out)
{
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        appendQuoted(QString(u"@ByteArray("_s + QString::fromLatin1(value.toByteArray()) + u')'), true, out);
        return;
    case QMetaType::QString: {
        const QString text = value.toString();
        // A leading "@" marks a typed value; a text that starts with one doubles it.
        appendQuoted(text.startsWith(u'@') ? QString(u'@' + text) : text, false, out);
        return;
    }
    case QMetaType::Bool:
        out += value.toBool() ? "true" : "false";
        return;
    default:
        if (!value.isValid()) {
            out += "@Invalid()";
            return;
        }
        appendQuoted(value.toString(), false, out);
    }
}

} // namespace

QByteArray iniText(const QMap<QString, QVariant> &values)
{
    QByteArray out;
    if (values.isEmpty())
        return out;
    out += "[General]\n";
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        appendKey(it.key(), out);
        out += '=';
        appendValue(it.value(), out);
        out += '\n';
    }
    return out;
}

} // namespace tobrin::desktop
