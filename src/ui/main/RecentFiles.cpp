/*
 * Keeps the list of recent files under one settings key. No copy stays in memory: each operation
 * reads the stored list, changes it and writes it back.
 */
#include "ui/main/RecentFiles.h"

#include <QFileInfo>
#include <QSettings>

#include "ui/platform/UserSettings.h"

namespace tarnel {
namespace {

const QString kRecentFilesKey = QStringLiteral("RecentFiles");

// Entries are compared as text, so paths are made absolute before they are stored or looked up.
QString Absolute(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

}  // namespace

QStringList RecentFiles::Read() { return UserSettings().value(kRecentFilesKey).toStringList(); }

void RecentFiles::Write(const QStringList& paths) {
  UserSettings().setValue(kRecentFilesKey, paths);
}

QStringList RecentFiles::Existing() const {
  const QStringList stored = Read();
  QStringList existing;
  for (const QString& path : stored) {
    // A directory does not count as a file and is dropped too.
    if (QFileInfo(path).isFile() && existing.size() < kMaxCount) existing << path;
  }
  // Writes only when an entry was dropped.
  if (existing != stored) Write(existing);
  return existing;
}

void RecentFiles::Add(const QString& path) const {
  const QString absolute = Absolute(path);
  QStringList paths = Read();
  // Removing first makes a repeated file move to the front instead of appearing twice.
  paths.removeAll(absolute);
  paths.prepend(absolute);
  while (paths.size() > kMaxCount) paths.removeLast();
  Write(paths);
}

void RecentFiles::Remove(const QString& path) const {
  QStringList paths = Read();
  if (paths.removeAll(Absolute(path)) > 0) Write(paths);
}

}  // namespace tarnel
