// A Qt program that copies the text of a file and then answers for it only in its own time, as a program that copied
// a large text does on a loaded machine: it takes up each request for the clipboard, and each step of a transfer in
// pieces, LATE_MS after it came. Prints "owner" once the clipboard is its own, then runs until ended.
// Usage: busy-clipboard-owner FILE LATE_MS
#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QThread>

#include <cstdio>
#include <xcb/xcb.h>

namespace {

class LateAnswers : public QAbstractNativeEventFilter {
public:
    explicit LateAnswers(unsigned long late)
        : m_late(late)
    {
    }
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto type = static_cast<const xcb_generic_event_t *>(message)->response_type & 0x7f;
        // A request for the clipboard, or a requestor taking a piece (which asks for the next one).
        if (type == XCB_SELECTION_REQUEST || type == XCB_PROPERTY_NOTIFY)
            QThread::msleep(m_late);
        return false;
    }

private:
    unsigned long m_late;
};

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fputs("usage: busy-clipboard-owner FILE LATE_MS\n", stderr);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fputs("cannot read the file\n", stderr);
        return 1;
    }
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(QString::fromUtf8(file.readAll()), QClipboard::Clipboard);
    if (!clipboard->ownsClipboard()) {
        std::fputs("could not take the clipboard\n", stderr);
        return 1;
    }
    LateAnswers late(QByteArray(argv[2]).toULong());
    application.installNativeEventFilter(&late);
    std::puts("owner");
    std::fflush(stdout);
    return QGuiApplication::exec();
}
