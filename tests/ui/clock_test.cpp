// The clock labels and the birth-second alarm of the main window, by hand-driven ticks and
// by the real timer, also inside boxes that are open.

#include "core/pet.h"
#include "core/settings.h"
#include "support/fakeboxes.h"
#include "support/find.h"
#include "support/window.h"
#include "ui/boxes.h"
#include "ui/mainwindow.h"
#include "ui/petlistpage.h"
#include "ui/qtboxes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

using namespace furwatch;
using namespace furwatch::test;

namespace {

// Rex is born at 14:30:15 on 10 March, Tom a second later.
const TDateTime RexBorn = At(1996, 3, 10, 14, 30, 15);
// The year differs from Rex's as well, so it is day, month and time of day that put the two alarms
// one second apart.
const TDateTime TomBorn = At(1998, 3, 10, 14, 30, 16);

// With this form 14:30:13 on 10 March 2000 reads "2000-03-10" and "14.30.13". The slashes of the
// pattern give way to the separator set below it.
TDateTimeForm IsoForm() {
    TDateTimeForm form;
    form.ShortDate = "yyyy/mm/dd";
    form.DateSeparator = "-";
    form.TimeSeparator = ".";
    // Midnight is expected as "00.00.00", which needs the zero in front of the hour.
    form.HourLeadingZero = true;
    form.Hours24 = true;
    return form;
}

TSettings AlarmOn() {
    TSettings settings = FirstRunSettings();
    settings.TimeAlarm = 1;
    return settings;
}

/// The test's own boxes and clock, the labels in a form of their own.
TSetup With(TBoxes& boxes, TClock& clock) {
    // Only addresses are handed over, so the boxes and the clock must outlive the window. The
    // tests declare them before it for that reason.
    return {.Boxes = &boxes, .Clock = &clock, .Form = IsoForm()};
}

} // namespace

// Most tests stop the window's ClockTimer and call Tick() themselves, so that they decide how many
// ticks there are and which moment each one sees. The others let the real timer run and turn the
// event loop while they wait. Either way the clock is the test's own, so no expected text depends
// on the time of the run.
class TestClock : public QObject {
    Q_OBJECT

private slots:
    void theRealTimerDrivesTheLabels() {
        TTempDir dir;
        StartOnList(dir, "list.pet", {});
        TFakeBoxes boxes;
        TFixedClock clock(At(2000, 3, 10, 14, 30, 13));
        TWindow w(dir, With(boxes, clock));
        // No event loop has run since the window was built, so no tick has come and the labels
        // still have their captions.
        QCOMPARE(Find<QLabel>(w.Window, "DateLabel")->text(), QStringLiteral("Date"));
        QCOMPARE(Find<QLabel>(w.Window, "TimeLabel")->text(), QStringLiteral("Time"));
        QVERIFY(Find<QTimer>(w.Window, "ClockTimer")->isActive());

        w.Window.show();
        // The waiting turns the event loop, without which the timer could not fire.
        QTRY_COMPARE(Find<QLabel>(w.Window, "TimeLabel")->text(), QStringLiteral("14.30.13"));
        // Needs no waiting of its own: the tick that set the time has set the date too.
        QCOMPARE(Find<QLabel>(w.Window, "DateLabel")->text(), QStringLiteral("2000-03-10"));
        // The window asks the clock anew at each tick, so changing the moment is enough for the
        // labels to follow.
        clock.Moment = At(2000, 12, 31, 23, 59, 59);
        QTRY_COMPARE(Find<QLabel>(w.Window, "TimeLabel")->text(), QStringLiteral("23.59.59"));
        QCOMPARE(Find<QLabel>(w.Window, "DateLabel")->text(), QStringLiteral("2000-12-31"));
    }

    void theRealTimerTicksOnceASecondWithoutMissingOne() {
        // Every second must have its tick, or the alarm misses a birth second.
        class TTimedClock final : public TClock {
        public:
            TDateTime Now() override {
                // Notes when the window asked, in real milliseconds, while the answer stays the
                // same moment.
                Readings.push_back(Since.elapsed());
                return At(2000, 3, 10, 14, 30, 13);
            }
            QElapsedTimer Since;
            std::vector<qint64> Readings;
        };
        TTempDir dir;
        StartOnList(dir, "list.pet", {});
        TFakeBoxes boxes;
        TTimedClock clock;
        TWindow w(dir, With(boxes, clock));
        clock.Since.start();
        // Drops the readings made while the window was being built, before the stopwatch was
        // started.
        clock.Readings.clear();
        // Four readings give three gaps and take about four seconds, so six leave some room.
        QTRY_VERIFY_WITH_TIMEOUT(clock.Readings.size() >= 4, 6000);
        for (std::size_t k = 1; k < clock.Readings.size(); ++k) {
            const qint64 gap = clock.Readings[k] - clock.Readings[k - 1];
            // A tick left out would show as a gap of about 2000 ms, and a second reading within
            // one tick as a gap near 0.
            QVERIFY2(gap > 800 && gap < 1200, qPrintable(QString::number(gap)));
        }
    }

    void everyTickReadsTheClockOnceForBothLabels_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("minimised");
        QTest::newRow("Pet List") << 0 << false;
        QTest::newRow("Reminder Options") << 1 << false;
        QTest::newRow("Blank Page") << 2 << false;
        QTest::newRow("minimised") << 0 << true;
    }

    void everyTickReadsTheClockOnceForBothLabels() {
        QFETCH(int, page);
        QFETCH(bool, minimised);
        TTempDir dir;
        StartOnList(dir, "list.pet", {});
        TFakeBoxes boxes;
        // Each tick reads the next moment; one on each side of midnight.
        TScriptedClock clock({At(2000, 3, 10, 23, 59, 59), At(2000, 3, 11, 0, 0, 0)});
        TWindow w(dir, With(boxes, clock));
        // With the timer running, a tick of its own could take one of the two scripted moments.
        Find<QTimer>(w.Window, "ClockTimer")->stop();
        Find<QTabWidget>(w.Window, "Notebook")->setCurrentIndex(page);
        if (minimised)
            w.Window.showMinimized();
        else
            w.Window.show();
        // Counting starts here, so that only the readings of the two ticks matter and not those of
        // building and showing the window.
        const int readings = clock.Readings;

        w.Window.BirthdayClock().Tick();
        QCOMPARE(Find<QLabel>(w.Window, "TimeLabel")->text(), QStringLiteral("23.59.59"));
        QCOMPARE(Find<QLabel>(w.Window, "DateLabel")->text(), QStringLiteral("2000-03-10"));
        w.Window.BirthdayClock().Tick();
        QCOMPARE(Find<QLabel>(w.Window, "TimeLabel")->text(), QStringLiteral("00.00.00"));
        QCOMPARE(Find<QLabel>(w.Window, "DateLabel")->text(), QStringLiteral("2000-03-11"));
        // One reading for each tick. Were the clock read once for each label, the first tick could
        // show 23.59.59 beside the date of the next day, and the count would rise by 4.
        QCOMPARE(clock.Readings, readings + 2);
        QCOMPARE(boxes.Messages, QStringList());
    }

    void aGreetingAtTheBirthSecond_data() {
        QTest::addColumn<TDateTime>("tick");
        QTest::addColumn<bool>("alarm");
        QTest::addColumn<QStringList>("messages");
        const TDateTime birthSecond = At(2000, 3, 10, 14, 30, 15);
        QTest::newRow("birth second") << birthSecond << true << QStringList{"HAPPY BIRTHDAY REX!!"};
        // 999 of the day's 86400000 milliseconds later it is still second 15, so the fraction must
        // not keep the greeting away.
        QTest::newRow("late in the second")
            << birthSecond + 999.0 / 86400000 << true << QStringList{"HAPPY BIRTHDAY REX!!"};
        QTest::newRow("second before") << At(2000, 3, 10, 14, 30, 14) << true << QStringList();
        // The time of day fits but the date does not: a greeting needs both.
        QTest::newRow("next day") << At(2000, 3, 11, 14, 30, 15) << true << QStringList();
        QTest::newRow("alarm off") << birthSecond << false << QStringList();
    }

    void aGreetingAtTheBirthSecond() {
        QFETCH(TDateTime, tick);
        QFETCH(bool, alarm);
        QFETCH(QStringList, messages);
        TTempDir dir;
        TSettings settings = FirstRunSettings();
        settings.TimeAlarm = alarm ? 1 : 0;
        StartOnList(dir, "list.pet", {Pet("Rex", RexBorn)}, settings);
        TFakeBoxes boxes;
        TFixedClock clock(tick);
        TWindow w(dir, With(boxes, clock));
        Find<QTimer>(w.Window, "ClockTimer")->stop();
        w.Window.BirthdayClock().Tick();
        QCOMPARE(boxes.Messages, messages);
    }

    void aNestedTickRefreshesTheLabelsAndGreetsOnTop() {
        TTempDir dir;
        StartOnList(dir, "list.pet", {Pet("Rex", RexBorn), Pet("Tom", TomBorn)}, AlarmOn());
        TFakeBoxes boxes;
        // The outer tick takes the first moment, Rex's second, and the tick made inside his box
        // takes the next one, Tom's.
        TScriptedClock clock({At(2000, 3, 10, 14, 30, 15), At(2000, 3, 10, 14, 30, 16)});
        TWindow w(dir, With(boxes, clock));
        Find<QTimer>(w.Window, "ClockTimer")->stop();
        // Forgets readings made during start-up, so that the count at the end is that of the two
        // ticks.
        clock.Readings = 0;
        QString timeInsideRexBox;
        boxes.OnMessage = [&](const QString& text) {
            // Tom's greeting comes through here as well, while the inner tick runs. Ticking again
            // for it would nest without need.
            if (text == "HAPPY BIRTHDAY REX!!") { // a tick a second later, Rex's box still open
                w.Window.BirthdayClock().Tick();
                timeInsideRexBox = Find<QLabel>(w.Window, "TimeLabel")->text();
            }
        };
        w.Window.BirthdayClock().Tick();
        // Tom is greeted by the inner tick. The outer one, still at second 15, finds no match for
        // him afterwards, so he is not greeted twice.
        QCOMPARE(boxes.Messages, (QStringList{"HAPPY BIRTHDAY REX!!", "HAPPY BIRTHDAY TOM!!"}));
        QCOMPARE(timeInsideRexBox, QStringLiteral("14.30.16"));
        // The outer tick goes on with its own moment and does not set the labels again.
        QCOMPARE(Find<QLabel>(w.Window, "TimeLabel")->text(), QStringLiteral("14.30.16"));
        QCOMPARE(clock.Readings, 2);
    }

    void theTimerRunsDuringStartUpBoxes() {
        // The start-up reminder is shown while the window is still being built; the timer
        // already runs and greets inside it.
        TTempDir dir;
        TSettings settings = AlarmOn();
        settings.TestOnLoad = 1;
        // Together with the setting above it, this makes the window report Rex's birthday while it
        // is being built.
        settings.SameDayReminders = 1;
        StartOnList(dir, "list.pet", {Pet("Rex", RexBorn)}, settings);
        TFakeBoxes boxes;
        TFixedClock clock(At(2000, 3, 10, 14, 30, 15));
        bool greetedInside = false;
        // Must be set before the window is made, as the box it waits for opens inside the
        // constructor.
        boxes.OnMessage = [&](const QString& text) {
            if (text == "Today is Rex's birthday!") {
                // Waiting turns the event loop, so the window's timer can fire while this message
                // is still being shown. If the greeting does not come, the macro leaves the lambda
                // and greetedInside stays false.
                QTRY_VERIFY(boxes.Messages.contains("HAPPY BIRTHDAY REX!!"));
                greetedInside = true;
                clock.Moment += 10.0 / 86400; // no more greetings
            }
        };
        TWindow w(dir, With(boxes, clock));
        QVERIFY(greetedInside);
        QCOMPARE(boxes.Messages.first(), QStringLiteral("Today is Rex's birthday!"));
        QVERIFY(Find<QLabel>(w.Window, "TimeLabel")->text() != QStringLiteral("Time"));
    }

    // The alarm's box opens while the user may be typing: a key in its first moment
    // neither closes it nor reaches the window; a later key and the mouse at once do.
    void theAlarmBoxTakesNoKeyAtFirst_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("an early key, then a later one") << "keys";
        QTest::newRow("the mouse at once") << "mouse";
    }

    void theAlarmBoxTakesNoKeyAtFirst() {
        QFETCH(QString, how);
        TTempDir dir;
        StartOnList(dir, "list.pet", {Pet("Rex", RexBorn)}, AlarmOn());
        // The boxes' time moves only when the test moves it, so the limit below can be met to the
        // millisecond, however slow the machine is.
        std::chrono::steady_clock::time_point now{};
        TQtBoxes boxes([&now] { return now; });
        TFixedClock clock(At(2000, 3, 10, 14, 30, 15));
        TWindow w(dir, With(boxes, clock));
        w.Window.show();

        // Turns null when the box is destroyed, which is how the wait below learns that it is
        // gone.
        QPointer<QWidget> box;
        QStringList texts;
        bool openAfterEarlyKeys = false;
        bool closed = false;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, [&] {
            QWidget* open = QApplication::activeModalWidget();
            // Takes one box only, and not before it is the active window, as keys sent earlier
            // might not reach it.
            if (box || !open || !open->isActiveWindow())
                return;
            // Sending keys and clicks can process events, so the timer is stopped first to keep
            // this handler from being entered again.
            poll.stop();
            box = open;
            clock.Moment = At(2000, 3, 10, 14, 30, 20); // no more greetings
            texts << box->findChild<QLabel*>(QStringLiteral("MessageText"))->text();
            auto* ok = box->findChild<QPushButton*>();
            if (how == "mouse") {
                QTest::mouseClick(ok, Qt::LeftButton);
            } else {
                // Keys sent to the window rather than to a widget take the way of real ones,
                // through focus and shortcuts.
                QWindow* window = box->windowHandle();
                for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
                    QTest::keyClick(window, key);
                QTest::keyClick(window, Qt::Key_O, Qt::AltModifier);
                // One millisecond short of the limit: Space must still be ignored.
                now += TQtBoxes::KeyGuard - std::chrono::milliseconds(1);
                QTest::keyClick(window, Qt::Key_Space);
                openAfterEarlyKeys = box->isVisible();
                // Now exactly KeyGuard has passed, and the same key closes the box. The limit
                // itself already counts as late enough.
                now += std::chrono::milliseconds(1);
                QTest::keyClick(window, Qt::Key_Space);
            }
            closed = !box->isVisible();
            if (!closed)
                box->close(); // so that a failure does not hang the test
        });
        poll.start();
        // The pointer is null before the box opens as well, so the text is needed to tell "closed"
        // from "not yet open".
        QTRY_VERIFY_WITH_TIMEOUT(box.isNull() && !texts.isEmpty(), 10000);
        QVERIFY(closed);
        // Stays false in the mouse row, where no key is tried.
        QCOMPARE(openAfterEarlyKeys, how == "keys");
        QCOMPARE(texts, QStringList{"HAPPY BIRTHDAY REX!!"});
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        // Enter on the grid would have asked for an age report.
        const QWidgetList windows = QApplication::topLevelWidgets();
        QCOMPARE(std::count_if(windows.begin(), windows.end(),
                               [](QWidget* widget) { return widget->isVisible(); }),
                 1);
    }

    void anAskedBoxTakesAKeyAtOnce() {
        // This clock stands still, so a box that held keys back for a time would never let one
        // through.
        TQtBoxes boxes([] { return std::chrono::steady_clock::time_point{}; });
        bool closedByKey = false;
        // Queued beforehand, because ShowMessage returns only after its box has closed.
        QTimer::singleShot(0, [&] {
            QWidget* box = nullptr;
            if (!QTest::qWaitFor([&] {
                    return (box = QApplication::activeModalWidget()) && box->isActiveWindow();
                }))
                return;
            QTest::keyClick(box->windowHandle(), Qt::Key_Space);
            closedByKey = !box->isVisible();
            // Closes the box if the key did not, as ShowMessage would otherwise go on waiting.
            if (!closedByKey)
                box->close();
        });
        boxes.ShowMessage(QStringLiteral("Rex"));
        QVERIFY(closedByKey);
    }

    void realBoxesStackWhileTheTimerFires() {
        TTempDir dir;
        StartOnList(dir, "list.pet", {Pet("Rex", RexBorn)}, AlarmOn());
        TQtBoxes boxes;
        TFixedClock clock(At(2000, 3, 10, 14, 30, 15)); // every tick greets until moved on
        TWindow w(dir, With(boxes, clock));
        w.Window.show();

        // The pointers are only compared, never followed, so it does not matter when a box is
        // destroyed.
        QList<QWidget*> seen;
        QStringList texts;
        bool done = false;
        QElapsedTimer waited;
        waited.start();
        QTimer poll;
        poll.setInterval(10);
        // Works in stages, one look every 10 ms: wait for two boxes, move the clock to 14:30:20,
        // wait until the label shows it, then close one box with each pass. The pass that finds no
        // box left ends the test.
        connect(&poll, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (box && box->isVisible() && !seen.contains(box)) {
                seen << box;
                auto* label = box->findChild<QLabel*>(QStringLiteral("MessageText"));
                texts << (label ? label->text() : QString());
            }
            // After 8 seconds the handler stops waiting for anything and just closes boxes, so a
            // failure still ends before the 15 second limit.
            const bool giveUp = waited.elapsed() > 8000;
            if (seen.size() < 2 && !giveUp)
                return; // the second greeting comes from a tick inside the first box
            // Changed only once both boxes have been seen, as the second greeting needs the birth
            // second to last. From then on no tick greets.
            if (clock.Moment == At(2000, 3, 10, 14, 30, 15))
                clock.Moment = At(2000, 3, 10, 14, 30, 20);
            if (Find<QLabel>(w.Window, "TimeLabel")->text() != QStringLiteral("14.30.20") &&
                !giveUp)
                return; // the labels tick on under both boxes
            if (box)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                done = true;
        });
        poll.start();
        QTRY_VERIFY_WITH_TIMEOUT(done, 15000);
        // Exactly two: a third greeting would add its text here.
        QCOMPARE(texts, (QStringList{"HAPPY BIRTHDAY REX!!", "HAPPY BIRTHDAY REX!!"}));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }
};

QTEST_MAIN(TestClock)
#include "clock_test.moc"
