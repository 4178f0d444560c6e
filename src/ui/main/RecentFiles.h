// The model files opened or saved most recently, most recent first, kept
// in the user's settings (at most kMaxCount). Files that no longer exist
// are dropped from the list when it is read.
#pragma once

#include <QString>
#include <QStringList>

namespace tarnel {

class RecentFiles {
 public:
  static constexpr int kMaxCount = 8;

  // The list as stored, without the files that no longer exist (which are
  // dropped from the settings as well).
  [[nodiscard]] QStringList Existing() const;

  // Puts path (made absolute) in front, removing an older entry of it and
  // whatever falls beyond kMaxCount.
  void Add(const QString& path) const;

  void Remove(const QString& path) const;

 private:
  [[nodiscard]] static QStringList Read();
  static void Write(const QStringList& paths);
};

}  // namespace tarnel
