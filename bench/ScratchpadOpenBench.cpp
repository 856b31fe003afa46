// Opening the scratchpad on a long stored text: from the panel's content being made to its first painted frame,
// on the offscreen platform or a real display. One iteration opens the text once. Also: a keystroke on a slow disk.

#include "Tobrin/panels/QuickScratchpadPresenter.h"
#include "Tobrin/panels/ScratchpadStore.h"
#include "Tobrin/panels/widgets/QuickScratchpadWidget.h"
#include "Tobrin/platform/sim/SimSystem.h"
#include "bench/UnbrokenLine.h"
#include "bench/WidgetBenchMain.h"

#include <QKeyEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <benchmark/benchmark.h>

using namespace tobrin;

namespace {

QString longText(int kind)
{
    const QString line = QStringLiteral("The quick brown fox jumps over the lazy dog, and writes it down again. ");
    QString text;
    if (kind == 3) {
        text = bench::unbrokenLine();
    } else if (kind == 2) {
        // One line of 500 KB in several scripts, emoji among them.
        const QString mixed = QStringLiteral("Grüße, 你好世界, привет, مرحبا, \U0001F600\U0001F44D e\u0301 ");
        while (text.size() < 500 * 1024)
            text += mixed;
    } else if (kind == 0) {
        // One line of 500 KB.
        while (text.size() < 500 * 1024)
            text += line;
    } else {
        // 5 MB of lines of ordinary length.
        while (text.size() < 5 * 1024 * 1024)
            text += line + line + QLatin1Char('\n');
    }
    return text;
}

const char *label(std::int64_t kind)
{
    const char *labels[] = { "one 500 KB line", "5 MB of lines", "one 500 KB line of several scripts",
        "one 500 KB line without a space" };
    return labels[kind];
}

void BM_OpenScratchpad(benchmark::State &state)
{
    sim::SimSystem sys;
    ScratchpadStore store({ .folder = sys.dataFolder, .settings = sys.settings, .notice = {} });
    store.setText(longText(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        QuickScratchpadPresenter presenter(store, sys.pasteboard, sys.scheduler, {});
        QuickScratchpadWidget widget(presenter);
        widget.show();
        presenter.appear();
        const QPixmap frame = widget.grab();
        benchmark::DoNotOptimize(frame.width());
    }
    state.SetLabel(label(state.range(0)));
}
BENCHMARK(BM_OpenScratchpad)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3);

// A letter typed into a long text, as the keyboard types it, until the panel is drawn again. One iteration is one
// letter, typed in the middle of the text's first line.
void BM_TypeIntoALongText(benchmark::State &state)
{
    sim::SimSystem sys;
    ScratchpadStore store({ .folder = sys.dataFolder, .settings = sys.settings, .notice = {} });
    store.setText(longText(static_cast<int>(state.range(0))));
    QuickScratchpadPresenter presenter(store, sys.pasteboard, sys.scheduler, {});
    QuickScratchpadWidget widget(presenter);
    widget.show();
    presenter.appear();
    auto *editor = widget.findChild<QPlainTextEdit *>(QStringLiteral("editor"));
    const qsizetype lineEnd = presenter.text().indexOf(QLatin1Char('\n'));
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(static_cast<int>((lineEnd < 0 ? presenter.text().size() : lineEnd) / 2));
    editor->setTextCursor(cursor);
    widget.repaint();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(editor, &press);
        QCoreApplication::sendEvent(editor, &release);
        QCoreApplication::processEvents();
        widget.repaint();
    }
    state.SetLabel(label(state.range(0)));
}
BENCHMARK(BM_TypeIntoALongText)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(10);

// A keystroke in the scratchpad on a disk that takes 500 ms per write: the text is stored on the writer's thread,
// so the keystroke costs what the editor and the counts cost, never the disk. One iteration is one keystroke.
void BM_TypeOnASlowDisk(benchmark::State &state)
{
    sim::SimSystem sys;
    sys.dataFolder.setWritesInBackground(true);
    sys.dataFolder.setWriteDelay(std::chrono::milliseconds(500));
    ScratchpadStore store({ .folder = sys.dataFolder, .settings = sys.settings, .notice = {} });
    QuickScratchpadPresenter presenter(store, sys.pasteboard, sys.scheduler, {});
    QuickScratchpadWidget widget(presenter);
    widget.show();
    presenter.appear();
    QString text;
    for (auto _ : state) {
        text += QLatin1Char(text.size() % 40 == 39 ? '\n' : 'a');
        presenter.setText(text);
        QCoreApplication::processEvents();
    }
    state.SetLabel("500 ms per write");
}
BENCHMARK(BM_TypeOnASlowDisk)->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace

int main(int argc, char **argv) { return tobrin::bench::runWidgetBenchmarks(argc, argv); }
