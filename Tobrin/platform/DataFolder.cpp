#include "Tobrin/platform/DataFolder.h"

#include <QDir>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

constexpr QFileDevice::Permissions kUserOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

DataFolder::DataFolder(QString path)
    : m_path(std::move(path))
{
}

DataFolder::~DataFolder() = default;

QString DataFolder::filePath(const QString &name) const { return m_path + u'/' + name; }

bool DataFolder::ensureExists() { return QDir().mkpath(m_path); }

bool DataFolder::exists(const QString &name) const
{
    flushWrites(name);
    return QFile::exists(filePath(name));
}

std::optional<QByteArray> DataFolder::read(const QString &name) const
{
    flushWrites(name);
    QFile file(filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

WriteResult DataFolder::writeAtomically(const QString &name, const QByteArray &bytes)
{
    if (!ensureExists())
        return { u"the folder %1 cannot be created"_s.arg(m_path) };
    return writeFileAtomically(filePath(name), bytes, kUserOnly);
}

void DataFolder::writeInBackground(const QString &name, FileContent content, const QObject *context,
    BackgroundWriter::Report report, const QStringList &copies, std::chrono::milliseconds gather)
{
    if (!m_writer) {
        m_writer = std::make_unique<BackgroundWriter>(
            [this](const QString &file, const QByteArray &bytes) { return writeAtomically(file, bytes); },
            kBackgroundWriteDelay);
    }
    m_writer->write(name, std::move(content), copies, context, std::move(report), gather);
}

void DataFolder::flushWrites() const
{
    if (m_writer)
        m_writer->flush();
}

void DataFolder::flushWrites(const QString &name) const
{
    if (m_writer)
        m_writer->flush(name);
}

void DataFolder::removeInterruptedWrites(const QString &name) { tobrin::removeInterruptedWrites(filePath(name)); }

bool DataFolder::append(const QString &name, const QByteArray &bytes)
{
    if (!ensureExists())
        return false;
    QFile file(filePath(name));
    // The permissions apply only when the file is created, so it is never readable by others.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append, kUserOnly))
        return false;
    return file.write(bytes) == bytes.size();
}

bool DataFolder::remove(const QString &name) { return QFile::remove(filePath(name)); }

} // namespace tobrin
