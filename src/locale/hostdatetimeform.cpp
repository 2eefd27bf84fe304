#include "locale/hostdatetimeform.h"

#include "core/cp1252.h"

#include <QLocale>
#include <QString>
#include <QStringView>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace furwatch {

namespace {

// One piece of a Qt date or time pattern: a run of one field letter, or literal text.
struct TItem {
    QChar Field; // null for literal text
    int Count = 0;
    QString Text;
    bool IsField() const { return !Field.isNull(); }
};

// Qt's pattern syntax: field letters repeat, text in single quotes is literal and two single
// quotes stand for one.
std::vector<TItem> Tokenize(const QString& pattern, QStringView letters) {
    std::vector<TItem> items;
    const auto literal = [&items](const QString& text) {
        if (!items.empty() && !items.back().IsField())
            items.back().Text += text;
        else
            items.push_back({QChar(), 0, text});
    };
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            QString text;
            if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
                literal(QStringLiteral("'"));
                i += 2;
                continue;
            }
            ++i;
            while (i < pattern.size()) {
                if (pattern[i] == u'\'') {
                    if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
                        text += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += pattern[i++];
            }
            literal(text);
        } else if (letters.contains(c)) {
            qsizetype end = i;
            while (end < pattern.size() && pattern[end] == c)
                ++end;
            items.push_back({c, static_cast<int>(end - i), {}});
            i = end;
        } else {
            literal(QString(c));
            ++i;
        }
    }
    return items;
}

// The Windows-1252 bytes of a text, or nothing when one of its characters has none.
std::optional<std::string> Cp1252Of(const QString& text) {
    const std::string utf8 = text.toStdString();
    if (!IsCp1252Text(utf8))
        return std::nullopt;
    return Utf8ToCp1252(utf8);
}

// Literal text in the short date notation; a quote mark goes inside the other kind.
std::string Quoted(const std::string& text) {
    std::string quoted;
    std::string run;
    const auto flush = [&] {
        if (!run.empty())
            quoted += "'" + run + "'";
        run.clear();
    };
    for (const char c : text) {
        if (c == '\'') {
            flush();
            quoted += "\"'\"";
        } else {
            run += c;
        }
    }
    flush();
    return quoted;
}

std::string DateField(const TItem& item) {
    if (item.Field == u'y')
        return item.Count == 2 ? "yy" : "yyyy";
    const std::string letter = item.Field == u'd' ? "d" : "m";
    return item.Count == 2 ? letter + letter : letter;
}

void ReadShortDate(const QString& pattern, TDateTimeForm& form) {
    const std::vector<TItem> items = Tokenize(pattern, u"dMy");
    // Day and month names (three letters or more) are no numbers: drop them with the text
    // that follows them.
    std::vector<TItem> kept;
    for (std::size_t k = 0; k < items.size(); ++k) {
        const TItem& item = items[k];
        if (item.IsField() && item.Field != u'y' && item.Count > 2) {
            if (k + 1 < items.size() && !items[k + 1].IsField())
                ++k;
            continue;
        }
        if (!item.IsField() && !kept.empty() && !kept.back().IsField())
            kept.back().Text += item.Text;
        else
            kept.push_back(item);
    }

    const auto between = [&kept](std::size_t k) {
        return k > 0 && k + 1 < kept.size() && kept[k - 1].IsField() && kept[k + 1].IsField();
    };
    QString separator;
    bool found = false;
    for (std::size_t k = 0; k < kept.size() && !found; ++k)
        if (!kept[k].IsField() && between(k)) {
            separator = kept[k].Text;
            found = true;
        }
    if (found)
        form.DateSeparator = Cp1252Of(separator).value_or("/");

    std::string shortDate;
    for (std::size_t k = 0; k < kept.size(); ++k) {
        const TItem& item = kept[k];
        if (item.IsField()) {
            shortDate += DateField(item);
            // The separator, and a text that cannot be shown between two fields, both become
            // the separator, for different reasons.
            // NOLINTNEXTLINE(bugprone-branch-clone)
        } else if (found && between(k) && item.Text == separator) {
            shortDate += "/";
        } else if (const auto bytes = Cp1252Of(item.Text)) {
            shortDate += Quoted(*bytes);
        } else if (between(k)) {
            // Fields must not run together where the locale's text cannot be shown.
            shortDate += "/";
        }
    }
    form.ShortDate = shortDate;
}

void ReadLongTime(const QString& pattern, TDateTimeForm& form) {
    const std::vector<TItem> items = Tokenize(pattern, u"hHmsaAzt");
    form.Hours24 = true;
    for (const TItem& item : items)
        if (item.Field == u'a' || item.Field == u'A')
            form.Hours24 = false;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (items[k].Field != u'h' && items[k].Field != u'H')
            continue;
        form.HourLeadingZero = items[k].Count >= 2;
        if (k + 1 < items.size() && items[k + 1].Field == u'm')
            form.TimeSeparator.clear();
        else if (k + 2 < items.size() && !items[k + 1].IsField() && items[k + 2].Field == u'm')
            form.TimeSeparator = Cp1252Of(items[k + 1].Text).value_or(":");
        break;
    }
}

bool IsCLocaleName(const char* name) {
    const std::string language(name, std::strcspn(name, ".@"));
    return language == "C" || language == "POSIX";
}

// The name that decides the date and time forms, as Qt's system locale takes it for them.
const char* TimeLocaleName(const char* lcAll, const char* lcTime, const char* lang) {
    for (const char* name : {lcAll, lcTime, lang})
        if (name && *name)
            return name;
    return nullptr;
}

} // namespace

bool LocaleChosen(const char* lcAll, const char* lcTime, const char* lang) {
    const char* name = TimeLocaleName(lcAll, lcTime, lang);
    return name && !IsCLocaleName(name);
}

TDateTimeForm DateTimeFormFromPatterns(const QString& shortDate, const QString& longTime,
                                       const QString& am, const QString& pm) {
    TDateTimeForm form;
    ReadShortDate(shortDate, form);
    ReadLongTime(longTime, form);
    const auto amBytes = Cp1252Of(am);
    const auto pmBytes = Cp1252Of(pm);
    // Both or neither, so that a morning marker never pairs with a foreign afternoon one.
    if (amBytes && pmBytes) {
        form.TimeAm = *amBytes;
        form.TimePm = *pmBytes;
    }
    return form;
}

TDateTimeForm DateTimeFormOf(const QLocale& locale) {
    // Qt answers an unknown locale name with the C locale, which has no user forms.
    if (locale.language() == QLocale::C)
        return TDateTimeForm{};
    return DateTimeFormFromPatterns(locale.dateFormat(QLocale::ShortFormat),
                                    locale.timeFormat(QLocale::LongFormat), locale.amText(),
                                    locale.pmText());
}

TDateTimeForm DateTimeFormOfEnvironment(const char* lcAll, const char* lcTime, const char* lang) {
    if (!LocaleChosen(lcAll, lcTime, lang))
        return TDateTimeForm{};
    // The time locale alone decides, as it does for Qt's system locale on Unix, whose
    // language follows LC_NUMERIC or LANG instead.
    return DateTimeFormOf(QLocale(QString::fromLocal8Bit(TimeLocaleName(lcAll, lcTime, lang))));
}

TDateTimeForm HostDateTimeForm() {
    static const TDateTimeForm form = DateTimeFormOfEnvironment(
        std::getenv("LC_ALL"), std::getenv("LC_TIME"), std::getenv("LANG"));
    return form;
}

} // namespace furwatch
