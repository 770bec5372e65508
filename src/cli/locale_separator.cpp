// The one file of cruiseconf-cli that uses Qt: so that a defaults.txt written
// by the window reads the same here, the locale is looked up by the same code.
#include "cli/locale_separator.h"

#include <QLocale>
#include <QString>

char LocaleDecimalSeparator() {
  const QString point = QLocale::system().decimalPoint();
  return !point.isEmpty() && point.front() == u',' ? ',' : '.';
}
