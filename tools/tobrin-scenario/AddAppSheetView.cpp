// The add-application sheet in scenarios: the view "addAppSheet", opened over a stand-in for the studio window on
// the program's profile store and the simulated applications folders (the world field "applicationFolders").

#include "NamedPart.h"
#include "ScenarioContext.h"
#include "ScenarioError.h"
#include "ScenarioProgram.h"
#include "ScenarioRegistry.h"
#include "Tobrin/main_window/widgets/AddAppSheet.h"
#include "Tobrin/view_kit/widgets/ApplicationListView.h"
#include "Tobrin/view_kit/widgets/ChipButton.h"
#include "Tobrin/view_kit/widgets/SymbolWidget.h"
#include "ViewRegistry.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::scenario {

namespace {

// Opens the sheet over a host window and lets a scenario point at its parts and read them back as
// JSON, and separately fills the simulated folder tree that the sheet's presenter is given. List
// rows have no widgets of their own, so element() and elementRect() work as a pair for names such
// as "row.2": the first gives the list's viewport, the second the rectangle inside it. Other names
// go to the base class. The dump mixes presenter state with what the widgets really show, and
// names its rows the way element() expects them.
class AddAppSheetView : public ScenarioView {
public:
    explicit AddAppSheetView(ScenarioContext &ctx)
    {
        m_host.setObjectName(u"studioWindow"_s);
        m_host.resize(1260, 800);
        // The host is sized and shown before the sheet is made, so the sheet opens over a window
        // that is already up.
        m_host.show();
        // Kept once closed, so the dump can say so.
        m_sheet = new AddAppSheet(std::make_unique<AddAppSheetPresenter>(
                                      ctx.program().keyProfile, ctx.system.applicationFolders, ctx.system.scheduler),
            &m_host);
        m_sheet->open();
    }

    QWidget &window() override { return *m_sheet; }

    QWidget *element(const QString &name) override
    {
        // "row.2" leaves "2" after the four characters of the prefix, which is position 2, counted
        // from 0. A name without a valid number, or one whose row has an empty rectangle, gives
        // null, so it counts as not there.
        if (name.startsWith(u"row.")) {
            bool ok = false;
            const int position = name.mid(4).toInt(&ok);
            ApplicationListView &list = part<ApplicationListView>(u"list"_s);
            if (!ok || list.rowRect(position).isEmpty())
                return nullptr;
            // The row is scrolled to before the viewport is returned, so that a row far down the
            // list can be pointed at.
            list.scrollTo(list.rows().index(position));
            return list.viewport();
        }
        return ScenarioView::element(name);
    }

    // A row is painted inside the list: a person points at it there.
    QRect elementRect(const QString &name, QWidget &widget) override
    {
        // The number is not checked again here. This relies on element() having accepted the name,
        // since toInt() gives 0 for text that is no number and would then mean the first row.
        if (name.startsWith(u"row."))
            return part<ApplicationListView>(u"list"_s).rowRect(name.mid(4).toInt());
        return ScenarioView::elementRect(name, widget);
    }

    QJsonObject dump() override
    {
        AddAppSheet &sheet = *m_sheet;
        const AddAppSheetPresenter &p = sheet.presenter();
        QJsonArray rows;
        const QList<ApplicationListRow> &shown = part<ApplicationListView>(u"list"_s).rows().rows();
        // The numbers are positions in the list as it stands now, so an application can have a
        // different "row." name after the list changes.
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const InstalledApplication &r = shown.at(i).app;
            rows.append(QJsonObject { { u"element"_s, u"row.%1"_s.arg(i) }, { u"name"_s, r.name },
                { u"bundleId"_s, r.bundleId }, { u"icon"_s, r.icon }, { u"symbol"_s, p.rowSymbol.toString() } });
        }
        QJsonObject out { { u"title"_s, p.title.toString() },
            { u"searchText"_s, part<QLineEdit>(u"searchField"_s).text() },
            { u"placeholder"_s, part<QLineEdit>(u"searchField"_s).placeholderText() },
            { u"isSearching"_s, p.isSearching() }, { u"clearButton"_s, part<ChipButton>(u"clearButton"_s).isVisible() },
            { u"searchIconColour"_s, toJson(part<SymbolWidget>(u"searchIcon"_s).symbolColour()) },
            { u"searchBorder"_s, toJson(p.searchBorderColour()) }, { u"rows"_s, rows } };
        // The key is present in either case, with null when the empty state is not showing.
        // isVisible() is also false while a parent widget is hidden, so hiding the sheet makes
        // this null too.
        out.insert(u"emptyState"_s,
            part<QWidget>(u"emptyState"_s).isVisible() ? QJsonValue(QJsonObject {
                { u"title"_s, p.emptyTitle.toString() }, { u"message"_s, part<QLabel>(u"emptyMessage"_s).text() },
                { u"button"_s, part<ChipButton>(u"clearSearchButton"_s).text() } })
                                                       : QJsonValue(QJsonValue::Null));
        return out;
    }

private:
    // A part of the sheet found by its object name, as every other element is.
    template <class T> T &part(const QString &name) const { return scenario::part<T>(*m_sheet, name); }

    // A value member, so the window under the sheet lives as long as the view.
    QWidget m_host;
    AddAppSheet *m_sheet = nullptr;
};

// {"system": [folders], "user": folder, "locale": "de_DE.UTF-8", "unreadable": [folders],
//  "files": [{"path": ..., "text": ... or null}]}; replaces the whole tree.
void setApplicationFolders(ScenarioContext &ctx, const QJsonValue &value)
{
    // Checked before clear(), so a value that is no object leaves the present tree as it was. The
    // later checks run after clear(), and an error there leaves the tree as far as it was built.
    if (!value.isObject())
        throw ScenarioError { u"applicationFolders must be an object"_s };
    const QJsonObject tree = value.toObject();
    sim::SimApplicationFolders &folders = ctx.system.applicationFolders;
    folders.clear();
    // Used for both "system" and "unreadable"; the second argument only names the field in the
    // error. An empty array is valid and gives an empty list.
    auto strings = [](const QJsonValue &list, const QString &what) {
        if (!list.isArray())
            throw ScenarioError { u"applicationFolders.%1 must be an array of strings"_s.arg(what) };
        QStringList out;
        for (const QJsonValue &v : list.toArray()) {
            if (!v.isString())
                throw ScenarioError { u"applicationFolders.%1 must be an array of strings"_s.arg(what) };
            out.append(v.toString());
        }
        return out;
    };
    // A missing key skips its setter, so that setting stays as clear() left it.
    if (tree.contains(u"system"))
        folders.setSystemFolders(strings(tree.value(u"system"), u"system"_s));
    if (tree.contains(u"user"))
        folders.setUserFolder(tree.value(u"user").toString());
    if (tree.contains(u"locale"))
        folders.setLocale(tree.value(u"locale").toString());
    // A missing key stands for an empty array, but an explicit null is not undefined and throws.
    for (const QString &folder :
        strings(tree.value(u"unreadable").isUndefined() ? QJsonArray() : tree.value(u"unreadable"), u"unreadable"_s)) {
        // The folder is added first so that it is in the tree when it is marked unreadable.
        folders.addFolder(folder);
        folders.setUnreadable(folder);
    }
    const QJsonValue files = tree.value(u"files");
    // Without the key, toArray() below gives an empty array and no files are added. Any other
    // value that is no array throws, null included.
    if (!files.isUndefined() && !files.isArray())
        throw ScenarioError { u"applicationFolders.files must be an array"_s };
    for (const QJsonValue &file : files.toArray()) {
        const QJsonObject f = file.toObject();
        const QString path = f.value(u"path").toString();
        // An entry that is no object reads as an empty one, so its path is empty and it is refused
        // here. "text" has to be present: a missing key is undefined, which is neither a string
        // nor null.
        if (!path.startsWith(u'/') || !(f.value(u"text").isString() || f.value(u"text").isNull()))
            throw ScenarioError {
                u"applicationFolders.files: each is {\"path\": absolute path, \"text\": text or null}"_s
            };
        // Null and "" stay apart: null is passed on as no content at all, "" as an empty text.
        folders.addFile(path,
            f.value(u"text").isNull() ? std::nullopt : std::optional<QByteArray>(f.value(u"text").toString().toUtf8()));
    }
}

const ViewRegistry::Registration registration([](ViewRegistry &registry) {
    registry.addView(u"addAppSheet"_s, [](ScenarioContext &ctx, const QJsonObject &) -> std::unique_ptr<ScenarioView> {
        return std::make_unique<AddAppSheetView>(ctx);
    });
});

const ScenarioRegistry::Registration worldRegistration(
    [](ScenarioRegistry &registry) { registry.addWorldField(u"applicationFolders"_s, setApplicationFolders); });

} // namespace

} // namespace tobrin::scenario
