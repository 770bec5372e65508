// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt-free separator rule against Qt's own locale data: the tool and the
// window must read a defaults.txt the same way on any machine.
#include <gtest/gtest.h>
#include <QLocale>
#include <cstdlib>

#include "params/localeseparator.h"

namespace {

#if defined(_WIN32)
// The C runtime's form; "" removes the variable, which reads as unset.
int setenv(const char* name, const char* value, int) { return ::_putenv_s(name, value); }
#endif

char QtSeparator(const QString& name) { return QLocale(name).decimalPoint().startsWith(u',') ? ',' : '.'; }

TEST(LocaleSeparator, AgreesWithQtForEveryLocaleAndItsEnvironmentForms) {
  const auto locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
  ASSERT_GT(locales.size(), 300);
  for (const QLocale& locale : locales) {
    const QString name = locale.name();
    for (const QString& form :
         {name, name + ".UTF-8", name + ".ISO-8859-1@euro", QString(name).replace('_', '-'), locale.bcp47Name()}) {
      EXPECT_EQ(DecimalSeparatorForLocale(form.toStdString()), QtSeparator(form)) << form.toStdString();
    }
  }
  for (const char* odd : {"", "C", "POSIX", "C.UTF-8", "xx_YY", "ru_XX.UTF-8", "sr_Latn_RS", "uz_Arab_AF", "de",
                          "es_419", "en_US@calendar=x"}) {
    EXPECT_EQ(DecimalSeparatorForLocale(odd), QtSeparator(QString::fromLatin1(odd))) << odd;
  }
}

TEST(LocaleSeparator, NumbersFollowLcAllThenLcNumericThenLang) {
  const struct {
    const char *all, *numeric, *lang;
    char separator;
  } cases[] = {
      {"ru_RU.UTF-8", "en_US.UTF-8", "en_US.UTF-8", ','},
      {"", "de_DE.UTF-8", "en_US.UTF-8", ','},
      {"", "", "fr_FR.UTF-8", ','},
      {"C", "ru_RU.UTF-8", "ru_RU.UTF-8", '.'},
      {"", "", "", '.'},
  };
  for (const auto& c : cases) {
    setenv("LC_ALL", c.all, 1);
    setenv("LC_NUMERIC", c.numeric, 1);
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(SystemDecimalSeparator(), c.separator) << c.all << " / " << c.numeric << " / " << c.lang;
  }
}

}  // namespace
