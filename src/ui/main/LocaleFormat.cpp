/*
 * Copies the system locale's decimal symbol into the number format as UTF-8 text.
 */
#include "ui/main/LocaleFormat.h"

#include <QLocale>
#include <QString>

namespace tarnel {

void ReadDecimalSeparator(NumberFormat& format) {
  const QString point = QLocale::system().decimalPoint();
  format.DecimalSeparator = point.isEmpty() ? std::string(".") : point.toStdString();
}

}  // namespace tarnel
