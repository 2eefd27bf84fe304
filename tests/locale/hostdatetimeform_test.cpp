/*
 * Checks how the host's locale settings become a TDateTimeForm, from environment variables down to
 * single pattern strings. The choice between LC_ALL, LC_TIME and LANG is tested as a plain
 * function, the conversion from a QLocale or from patterns within this process, and the whole path
 * in a child process with its own environment. Forms are compared as the single line of FormLine,
 * so a mismatch prints all seven fields at once.
 */
#include "locale/hostdatetimeform.h"

#include "formline.h"

#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTest>

namespace furwatch {

// Copies the bytes undecoded, since a form can hold Windows-1252 text: the byte E9 in one of the
// pattern rows is not valid UTF-8.
static QByteArray Show(const TDateTimeForm& form) {
    return QByteArray::fromStdString(test::FormLine(form));
}

// Qt Test finds the slots by name and runs the one ending in _data first, so a test and its table
// must be renamed together.
class HostDateTimeFormTest : public QObject {
    Q_OBJECT

private slots:
    void localeChosen_data() {
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addColumn<QByteArray>("lcTime");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<bool>("chosen");
        // A null QByteArray stands for a variable that is not set.
        const QByteArray unset;
        QTest::newRow("nothing set") << unset << unset << unset << false;
        QTest::newRow("LANG only") << unset << unset << QByteArray("de_DE.UTF-8") << true;
        // C in a stronger variable ends the search: the two German values below it must not turn
        // the answer to true.
        QTest::newRow("LC_ALL C wins")
            << QByteArray("C") << QByteArray("de_DE") << QByteArray("de_DE") << false;
        QTest::newRow("LC_ALL wins")
            << QByteArray("en_GB.UTF-8") << QByteArray("C") << QByteArray("C") << true;
        // The empty value is passed over and POSIX in LC_TIME decides; had the search gone on to
        // LANG, the answer would be true.
        QTest::newRow("empty LC_ALL is unset")
            << QByteArray("") << QByteArray("POSIX") << QByteArray("de_DE") << false;
        QTest::newRow("LC_TIME before LANG")
            << unset << QByteArray("en_GB") << QByteArray("C") << true;
        QTest::newRow("C with a codeset") << unset << unset << QByteArray("C.UTF-8") << false;
        QTest::newRow("POSIX with a modifier") << unset << unset << QByteArray("POSIX@x") << false;
        // Guards against matching by prefix, which would take Catalan for the C locale.
        QTest::newRow("a name that starts with C") << unset << unset << QByteArray("ca_ES") << true;
    }

    void localeChosen() {
        QFETCH(QByteArray, lcAll);
        QFETCH(QByteArray, lcTime);
        QFETCH(QByteArray, lang);
        QFETCH(bool, chosen);
        // Passes an unset variable as a null pointer. constData() of a null QByteArray points to
        // an empty string, so without the check unset and empty would look the same.
        const auto arg = [](const QByteArray& v) {
            return v.isNull() ? nullptr : v.constData();
        };
        QCOMPARE(LocaleChosen(arg(lcAll), arg(lcTime), arg(lang)), chosen);
    }

    // The programs' own function, in a fresh process for each setting: it keeps its first
    // answer for the rest of the run.
    void hostForm_data() {
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addColumn<QByteArray>("lcTime");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QByteArray>("form");
        const QByteArray unset;
        // Taken from a default-constructed form, so these rows follow a change of the defaults.
        const QByteArray defaults = Show(TDateTimeForm{});
        const QByteArray german("dd/mm/yy|.|:|0|24|AM|PM");
        QTest::newRow("nothing set") << unset << unset << unset << defaults;
        QTest::newRow("LANG") << unset << unset << QByteArray("de_DE.UTF-8") << german;
        QTest::newRow("LC_ALL C before the others")
            << QByteArray("C") << QByteArray("de_DE.UTF-8") << QByteArray("de_DE") << defaults;
        QTest::newRow("LC_TIME under a C LANG")
            << unset << QByteArray("de_DE.UTF-8") << QByteArray("C") << german;
        QTest::newRow("LC_ALL before LC_TIME") << QByteArray("en_GB.UTF-8") << QByteArray("de_DE")
                                               << unset << QByteArray("dd/mm/yyyy|/|:|0|24|am|pm");
        QTest::newRow("empty LC_ALL is unset")
            << QByteArray("") << QByteArray("en_US") << QByteArray("de_DE")
            << QByteArray("m/d/yy|/|:|-|12|AM|PM");
        QTest::newRow("C.UTF-8 counts as C")
            << unset << QByteArray("C.UTF-8") << QByteArray("de_DE") << defaults;
        // The variable does name a locale, but Qt answers an unknown name with its C locale, which
        // ends at the defaults again.
        QTest::newRow("a locale Qt does not know")
            << unset << unset << QByteArray("xx_XX") << defaults;
    }

    void hostForm() {
        QFETCH(QByteArray, lcAll);
        QFETCH(QByteArray, lcTime);
        QFETCH(QByteArray, lang);
        QFETCH(QByteArray, form);
        // Starts from this process's environment, so that the probe keeps whatever else it needs
        // to run; just the three locale variables are replaced.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const std::pair<QString, QByteArray> variables[] = {{QStringLiteral("LC_ALL"), lcAll},
                                                            {QStringLiteral("LC_TIME"), lcTime},
                                                            {QStringLiteral("LANG"), lang}};
        for (const auto& [name, value] : variables) {
            // Removing and setting to empty are different cases: the "empty LC_ALL" row needs the
            // variable present without text.
            if (value.isNull())
                environment.remove(name);
            else
                environment.insert(name, QString::fromLatin1(value));
        }
        QProcess probe;
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(FURWATCH_PROBE_PATH), {});
        // Also false when the probe could not be started. The exit code and output mean something
        // only after this has passed.
        QVERIFY(probe.waitForFinished(30000));
        QCOMPARE(probe.exitCode(), 0);
        // trimmed() takes off the newline that the probe prints after the form.
        QCOMPARE(probe.readAllStandardOutput().trimmed(), form);
    }

    void theCLocaleGivesTheDefaults() {
        QCOMPARE(Show(DateTimeFormOf(QLocale::c())), Show(TDateTimeForm{}));
        // Qt takes an unknown name for the C locale.
        QCOMPARE(Show(DateTimeFormOf(QLocale(QStringLiteral("xx_XX")))), Show(TDateTimeForm{}));
    }

    // The same forms as hostForm expects for these locales, but without the environment: if just
    // hostForm fails, look at the choice of the variable rather than at the conversion.
    void namedLocales_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("form");
        QTest::newRow("en_US") << "en_US" << QByteArray("m/d/yy|/|:|-|12|AM|PM");
        QTest::newRow("en_GB") << "en_GB" << QByteArray("dd/mm/yyyy|/|:|0|24|am|pm");
        QTest::newRow("de_DE") << "de_DE" << QByteArray("dd/mm/yy|.|:|0|24|AM|PM");
    }

    void namedLocales() {
        QFETCH(QString, name);
        QFETCH(QByteArray, form);
        QCOMPARE(Show(DateTimeFormOf(QLocale(name))), form);
    }

    // Patterns written out here keep these cases independent of the locale data in the installed
    // Qt.
    void patterns_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("am");
        QTest::addColumn<QString>("pm");
        QTest::addColumn<QByteArray>("form");
        QTest::addColumn<QByteArray>("dateText"); // of 7 March 2000
        // The slash in a form stands for the separator, here ". ", and the trailing point is kept
        // as quoted text: 2000, 03 and 07 joined by ". " plus "." give "2000. 03. 07.".
        QTest::newRow("separator with a blank and a trailing point")
            << "yyyy. MM. dd."
            << "H:mm:ss t"
            << "de."
            << "du." << QByteArray("yyyy/mm/dd'.'|. |:|-|24|de.|du.")
            << QByteArray("2000. 03. 07.");
        QTest::newRow("separator Windows-1252 cannot hold")
            << QString::fromUtf8("d\u200F/M\u200F/yyyy") << "h:mm:ss AP t"
            << QString::fromUtf8("\u0635") << QString::fromUtf8("\u0645")
            << QByteArray("d/m/yyyy|/|:|-|12|AM|PM") << QByteArray("7/3/2000");
        // The suffix goes as a whole, its plain point included, so the date ends after the year:
        // "7.03.00".
        QTest::newRow("foreign suffix and markers dropped")
            << QString::fromUtf8("d.MM.yy '\u0433'.") << QString::fromUtf8("H:mm:ss '\u0447'. t")
            << QString::fromUtf8("\u043F\u0440.") << QString::fromUtf8("\u0441\u043B.")
            << QByteArray("d/mm/yy|.|:|-|24|AM|PM") << QByteArray("7.03.00");
        QTest::newRow("foreign time separator")
            << "yyyy/MM/dd" << QString::fromUtf8("H\u6642mm\u5206ss\u79D2 t")
            << QString::fromUtf8("\u5348\u524D") << QString::fromUtf8("\u5348\u5F8C")
            << QByteArray("yyyy/mm/dd|/|:|-|24|AM|PM") << QByteArray("2000/03/07");
        // The quotes go but the blanks around the h stay, so the time separator is three
        // characters long.
        QTest::newRow("quoted text between hours and minutes")
            << "yyyy-MM-dd"
            << "HH 'h' mm 'min' ss 's' t"
            << "a.m."
            << "p.m." << QByteArray("yyyy/mm/dd|-| h |0|24|a.m.|p.m.") << QByteArray("2000-03-07");
        // The month field is dropped along with one separator, which leaves day and year: "7
        // 2000".
        QTest::newRow("month names are no numbers")
            << "d MMM yyyy"
            << "HH:mm:ss t"
            << "AM"
            << "PM" << QByteArray("d/yyyy| |:|0|24|AM|PM") << QByteArray("7 2000");
        // An empty time separator and empty markers are kept as they are, while the date separator
        // stays "/", unused because the form has no slash.
        QTest::newRow("fields without separators")
            << "yyyyMMdd"
            << "HHmmss"
            << ""
            << "" << QByteArray("yyyymmdd|/||0|24||") << QByteArray("20000307");
        // A quote mark cannot stand inside single quotes, so the suffix is split: ' r.' followed
        // by the mark in double quotes.
        QTest::newRow("a quote mark and text after the year")
            << "d.M.yy 'r.'''"
            << "h.mm.ss a"
            << "AM" << QString::fromUtf8("\u00E9")
            << QByteArray("d/m/yy' r.'\"'\"|.|.|-|12|AM|\xE9") << QByteArray("7.3.00 r.'");
        // The markers are replaced as a pair: "vorm." would fit, but goes too because its partner
        // does not.
        QTest::newRow("one marker Windows-1252 cannot hold")
            << "M/d/yy"
            << "hh:mm:ss AP"
            << "vorm." << QString::fromUtf8("\u4E0B\u5348") << QByteArray("m/d/yy|/|:|0|12|AM|PM")
            << QByteArray("3/7/00");
    }

    void patterns() {
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QString, am);
        QFETCH(QString, pm);
        QFETCH(QByteArray, form);
        QFETCH(QByteArray, dateText);
        const TDateTimeForm made = DateTimeFormFromPatterns(date, time, am, pm);
        QCOMPARE(Show(made), form);
        // Runs the form through DateText as well, which shows that its quoting and placeholders
        // are read as meant. Day and month have one digit, so d and dd, or m and mm, give
        // different texts.
        QCOMPARE(QByteArray::fromStdString(DateText(EncodeDate(2000, 3, 7), made)), dateText);
    }
};

} // namespace furwatch

QTEST_GUILESS_MAIN(furwatch::HostDateTimeFormTest)
#include "hostdatetimeform_test.moc"
