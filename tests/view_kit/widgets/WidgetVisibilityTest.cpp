/*
 * Checks how WidgetVisibility explains why a person cannot see a widget, and that it can scroll
 * one into view. hiddenBecause gives no value for a widget that is seen and a short text
 * otherwise; some of these texts quote the object name of the widget in the way, so the helpers
 * name what they build. The widgets must be shown before they are judged.
 */
#include "Tobrin/view_kit/widgets/WidgetVisibility.h"

#include <QApplication>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::test {

namespace {

QWidget *child(QWidget *parent, const QString &name, const QRect &geometry)
{
    // The parent owns the child and deletes it, so callers keep plain pointers.
    auto *widget = new QWidget(parent);
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

QString reason(const QWidget &widget) { return WidgetVisibility::hiddenBecause(widget).value_or(u"seen"_s); }

} // namespace

TEST(WidgetVisibility, APersonSeesOnlyWhatIsShownWholeAndUncovered)
{
    QWidget window;
    window.setObjectName(u"window"_s);
    window.resize(300, 200);
    QWidget *row = child(&window, u"row"_s, QRect(0, 0, 200, 40));
    QWidget *whole = child(row, u"whole"_s, QRect(10, 5, 50, 30));
    // Spans x 180 to 230 in a row that is 200 wide, so its last 30 pixels are cut off.
    QWidget *cut = child(row, u"cut"_s, QRect(180, 5, 50, 30));
    QWidget *flat = child(row, u"flat"_s, QRect(70, 5, 0, 30));
    QWidget *hidden = child(row, u"hidden"_s, QRect(100, 5, 20, 30));
    // Hidden explicitly, since showing the window shows its other children along with it.
    hidden->hide();
    QWidget *under = child(&window, u"under"_s, QRect(10, 100, 60, 30));
    // Created after its sibling and therefore stacked above it, overlapping it from x 40 to 70.
    child(&window, u"over"_s, QRect(40, 90, 60, 50));
    QWidget *outside = child(&window, u"outside"_s, QRect(280, 150, 60, 60));
    window.show();

    const struct {
        QWidget *widget;
        QString expected;
    } rows[] = {
        { whole, u"seen"_s },
        { cut, u"clipped by row"_s },
        { flat, u"of no size"_s },
        { hidden, u"hidden"_s },
        { under, u"covered by over"_s },
        { outside, u"outside its window"_s },
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.widget->objectName().toStdString());
        EXPECT_EQ(reason(*r.widget), r.expected);
    }
    // A part of a widget is judged by its own rectangle.
    EXPECT_FALSE(WidgetVisibility::hiddenBecause(*row, QRect(0, 0, 100, 40)));
    EXPECT_EQ(WidgetVisibility::hiddenBecause(*row, QRect(150, 0, 100, 40)), u"clipped by row"_s);
    window.hide();
    // The widget itself was never hidden; its window's state decides.
    EXPECT_EQ(reason(*whole), u"hidden"_s);
}

TEST(WidgetVisibility, AnElementInAScrollAreaIsScrolledIntoView)
{
    QScrollArea area;
    area.resize(200, 100);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    QList<QWidget *> rows;
    for (int i = 0; i < 10; ++i) {
        auto *row = new QWidget;
        row->setObjectName(u"row%1"_s.arg(i));
        row->setFixedHeight(30);
        column->addWidget(row);
        rows.append(row);
    }
    area.setWidget(content);
    area.setWidgetResizable(true);
    area.show();
    QApplication::processEvents();

    QWidget &last = *rows.last();
    // Ten rows of 30 need at least 300 pixels in an area 100 high, so the last starts out of view.
    EXPECT_TRUE(WidgetVisibility::hiddenBecause(last).has_value());
    WidgetVisibility::scrollIntoView(last, last.rect());
    EXPECT_EQ(reason(last), u"seen"_s);
    EXPECT_TRUE(WidgetVisibility::hiddenBecause(*rows.first()).has_value());
}

} // namespace tobrin::test
