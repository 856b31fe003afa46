// A Qt program that copies the text of a file and then answers for it only in its own time, as a program that copied
// a large text does on a loaded machine: every EVERY_MS its main thread is busy for LATE_MS, so each answer and each
// piece of a transfer may come up to that late. Prints "owner" once the clipboard is its own, then runs until ended.
// Usage: busy-clipboard-owner FILE LATE_MS EVERY_MS
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 4) {
        std::fputs("usage: busy-clipboard-owner FILE LATE_MS EVERY_MS\n", stderr);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fputs("cannot read the file\n", stderr);
        return 1;
    }
    const unsigned long late = QByteArray(argv[2]).toULong();
    const int every = QByteArray(argv[3]).toInt();
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(QString::fromUtf8(file.readAll()), QClipboard::Clipboard);
    if (!clipboard->ownsClipboard()) {
        std::fputs("could not take the clipboard\n", stderr);
        return 1;
    }
    std::puts("owner");
    std::fflush(stdout);
    QTimer busy;
    QObject::connect(&busy, &QTimer::timeout, [late] { QThread::msleep(late); });
    busy.start(every);
    return QGuiApplication::exec();
}
