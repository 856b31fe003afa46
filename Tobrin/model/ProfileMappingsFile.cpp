#include "Tobrin/model/ProfileMappingsFile.h"

#include "Tobrin/model/ConfiguredActionJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

// The deepest nesting of arrays and objects the JSON reader takes, the file's top object included.
constexpr int kJsonNestingLimit = 1024;

// One member of the file's top object: its name and the text of its value, an object.
struct TopMember {
    QString name;
    QByteArrayView value;
};

bool isJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The index just past the string whose opening quote is at `at`; -1 when it does not close.
qsizetype stringEnd(QByteArrayView text, qsizetype at)
{
    for (qsizetype i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i + 1;
    }
    return -1;
}

// The index just past the object whose opening brace is at `at`, found by its brackets alone (the JSON reader
// judges the rest); -1 when it does not close or nests deeper than `depthLimit` levels, itself included.
qsizetype objectEnd(QByteArrayView text, qsizetype at, int depthLimit)
{
    int depth = 0;
    for (qsizetype i = at; i < text.size(); ++i) {
        switch (text[i]) {
        case '"': {
            const qsizetype end = stringEnd(text, i);
            if (end < 0)
                return -1;
            i = end - 1;
            break;
        }
        case '{':
        case '[':
            if (++depth > depthLimit)
                return -1;
            break;
        case '}':
        case ']':
            if (--depth == 0)
                return i + 1;
            break;
        default:
            break;
        }
    }
    return -1;
}

// A member name, quotes included, as the JSON reader reads it; none when it reads no string.
std::optional<QString> memberName(QByteArrayView quoted)
{
    const QByteArrayView inner = quoted.sliced(1, quoted.size() - 2);
    if (std::all_of(inner.begin(), inner.end(), [](char c) { return c >= ' ' && c <= '~' && c != '\\'; }))
        return QString::fromLatin1(inner);
    QJsonParseError error {};
    const QJsonDocument wrapped = QJsonDocument::fromJson('[' + quoted.toByteArray() + ']', &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return wrapped.array().at(0).toString();
}

// The members of the text's top object in file order, each value's text found without reading it, so that the
// profiles can be read one at a time. None when the text has no top object, a member's value is no object, or
// the text around the values is not as the JSON reader takes it (a UTF-8 byte order mark, blanks, commas).
std::optional<std::vector<TopMember>> topMembers(QByteArrayView text)
{
    qsizetype at = text.size() > 3 && text.startsWith("\xef\xbb\xbf") ? 3 : 0;
    const auto skipSpace = [&] {
        while (at < text.size() && isJsonSpace(text[at]))
            ++at;
        return at < text.size();
    };
    if (!skipSpace() || text[at] != '{')
        return std::nullopt;
    ++at;
    std::vector<TopMember> members;
    if (!skipSpace())
        return std::nullopt;
    if (text[at] == '}') {
        ++at;
    } else {
        for (;;) {
            if (text[at] != '"')
                return std::nullopt;
            const qsizetype nameEnd = stringEnd(text, at);
            if (nameEnd < 0)
                return std::nullopt;
            std::optional<QString> name = memberName(text.sliced(at, nameEnd - at));
            if (!name)
                return std::nullopt;
            at = nameEnd;
            if (!skipSpace() || text[at] != ':')
                return std::nullopt;
            ++at;
            if (!skipSpace() || text[at] != '{')
                return std::nullopt;
            // The top object is one level already.
            const qsizetype valueEnd = objectEnd(text, at, kJsonNestingLimit - 1);
            if (valueEnd < 0)
                return std::nullopt;
            members.push_back({ std::move(*name), text.sliced(at, valueEnd - at) });
            at = valueEnd;
            if (!skipSpace())
                return std::nullopt;
            if (text[at] == '}') {
                ++at;
                break;
            }
            if (text[at] != ',')
                return std::nullopt;
            ++at;
            if (!skipSpace())
                return std::nullopt;
        }
    }
    skipSpace();
    if (at != text.size())
        return std::nullopt;
    return members;
}

// A binding whose stored list of shortcuts was longer than a binding plays.
struct LongList {
    QByteArrayView key; // as the text spells it, quotes included
    qsizetype count = 0;
};

// A profile's text with every binding's list of shortcuts cut after kMaxShortcuts elements, so that the JSON reader
// never builds the rest of a list of millions; the lists cut in `cut`. Only brackets, commas and strings are looked
// at: the JSON reader judges the rest of what is kept. An empty result when nothing was cut.
QByteArray withLongListsCut(QByteArrayView profile, std::vector<LongList> &cut)
{
    // The shortest element and its comma take two bytes: a shorter text holds no list that long.
    if (profile.size() < 2 * kMaxShortcuts)
        return {};
    static constexpr QByteArrayView kListName = "\"customShortcuts\"";
    QByteArray out;
    qsizetype copied = 0;
    int depth = 0;
    QByteArrayView key;
    QByteArrayView member;
    // Within a list of shortcuts (at depth 3): its elements so far, and where its cut begins.
    bool inList = false;
    qsizetype elements = 0;
    qsizetype cutFrom = -1;
    for (qsizetype i = 0; i < profile.size(); ++i) {
        switch (profile[i]) {
        case '"': {
            const qsizetype end = stringEnd(profile, i);
            if (end < 0)
                return {};
            if (depth == 1)
                key = profile.sliced(i, end - i);
            else if (depth == 2)
                member = profile.sliced(i, end - i);
            i = end - 1;
            break;
        }
        case '{':
        case '[':
            if (++depth == 3 && profile[i] == '[' && member == kListName) {
                inList = true;
                elements = 1;
                cutFrom = -1;
            }
            break;
        case ',':
            if (inList && depth == 3 && ++elements == kMaxShortcuts + 1)
                cutFrom = i;
            break;
        case '}':
        case ']':
            if (inList && depth == 3) {
                inList = false;
                if (cutFrom >= 0) {
                    out.append(profile.sliced(copied, cutFrom - copied));
                    copied = i;
                    cut.push_back({ key, elements });
                }
            }
            --depth;
            break;
        default:
            break;
        }
    }
    if (copied == 0)
        return {};
    out.append(profile.sliced(copied));
    return out;
}

// Whether the written form keeps everything the stored one held: each member that is not null comes back with its
// value (an id in any letter case), each list element at its place. What the reader fills in (defaults, a new id,
// a shortcut list made from the single shortcut) loses nothing.
bool keepsAllOf(const QJsonValue &stored, const QJsonValue &written, QStringView member = {})
{
    if (stored.isObject()) {
        if (!written.isObject())
            return false;
        const QJsonObject from = stored.toObject();
        const QJsonObject to = written.toObject();
        for (auto it = from.begin(); it != from.end(); ++it) {
            if (it.value().isNull())
                continue;
            const auto found = to.constFind(it.key());
            if (found == to.constEnd() || !keepsAllOf(it.value(), found.value(), it.key()))
                return false;
        }
        return true;
    }
    if (stored.isArray()) {
        if (!written.isArray())
            return false;
        const QJsonArray from = stored.toArray();
        const QJsonArray to = written.toArray();
        if (to.size() < from.size())
            return false;
        for (qsizetype i = 0; i < from.size(); ++i) {
            if (!keepsAllOf(from.at(i), to.at(i)))
                return false;
        }
        return true;
    }
    if (member == u"id" && stored.isString() && written.isString())
        return stored.toString().compare(written.toString(), Qt::CaseInsensitive) == 0;
    return stored == written;
}

bool takenAsStored(const QJsonValue &stored, const ConfiguredAction &config)
{
    const QJsonObject written = writeConfiguredAction(config);
    // The older bare form holds only the action's name.
    if (stored.isString())
        return written.value(u"action") == stored;
    return keepsAllOf(stored, written);
}

} // namespace

QByteArray writeProfileMappings(const ProfileMappings &mappings)
{
    QJsonObject top;
    for (const auto &[profileId, keys] : mappings) {
        QJsonObject profile;
        for (const auto &[key, config] : keys)
            profile.insert(rawValue(key), writeConfiguredAction(config));
        top.insert(profileId, profile);
    }
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

std::optional<ProfileMappings> readProfileMappings(const QByteArray &text, bool *partly, QStringList *notes)
{
    if (partly)
        *partly = false;
    // One profile's object is parsed at a time: a whole document of a large file would take several times the
    // file's size at once and leave the heap strewn with the bindings made meanwhile.
    const std::optional<std::vector<TopMember>> members = topMembers(text);
    if (!members)
        return std::nullopt;

    ProfileMappings result;
    bool damaged = false;
    bool left = false; // an entry dropped or not taken as it stood
    qsizetype kept = 0;
    // Read from the last: a name given twice keeps its last member, as in a JSON object, though the others must
    // still be sound JSON.
    for (auto member = members->rbegin(); member != members->rend(); ++member) {
        std::vector<LongList> cut;
        QByteArray value = withLongListsCut(member->value, cut);
        if (value.isNull())
            value = QByteArray::fromRawData(member->value.data(), member->value.size());
        QJsonParseError parseError {};
        const QJsonDocument profile = QJsonDocument::fromJson(value, &parseError);
        if (parseError.error != QJsonParseError::NoError)
            return std::nullopt;
        if (result.contains(member->name))
            continue;
        // What was cut is left behind, and said.
        left = left || !cut.empty();
        for (const LongList &list : cut) {
            if (notes) {
                *notes += u"%1 of the profile %2 holds %3 shortcuts; only the first %4 are kept"_s
                              .arg(memberName(list.key).value_or(QString()), member->name)
                              .arg(list.count)
                              .arg(kMaxShortcuts);
            }
        }
        KeyMappings &keys = result[member->name];
        const QJsonObject entries = profile.object();
        for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
            // A bare action name is the older stored form and reads here as it does in a sound file.
            std::optional<ConfiguredAction> config = readConfiguredActionLenient(entry.value());
            if (!config) {
                damaged = true;
                continue;
            }
            const std::optional<FKey> key = fromRaw<FKey>(entry.key());
            if (!key) {
                left = true;
                continue;
            }
            if (partly && !left && !takenAsStored(entry.value(), *config))
                left = true;
            keys.insert_or_assign(*key, std::move(*config));
            ++kept;
        }
    }
    // A damaged file that yields no binding at all would otherwise replace the backup's good data with nothing.
    if (damaged && kept == 0)
        return std::nullopt;
    if (partly)
        *partly = damaged || left;
    return result;
}

} // namespace tobrin
