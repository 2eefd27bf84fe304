// The floor for start-up: a bare Qt program with the main window's shape (the notebook of
// three pages and their controls) in the main window's five faces, placed in the middle of
// the screen, shown once and ended at its first event-loop turn. Of the program's own code it
// uses only the faces.

#include "ui/fonts.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStringList>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>

namespace {

void BuildPetList(QWidget* page) {
    auto* grid = new QTableWidget(2, 11, page);
    grid->setGeometry(0, 0, 478, 169);
    grid->setFont(furwatch::ArialFont(12));
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(19);
    grid->horizontalHeader()->setDefaultSectionSize(51);
    grid->horizontalHeader()->setFixedHeight(19);
    grid->setRowHidden(0, true);
    const QStringList row = {"New",   "Wuffle's Pets", "1",     "1",     "3/10/2000", "9:05:07 AM",
                             "Alive", "$1.50",         "$1.50", "$0.08", "$1.58"};
    for (int column = 0; column < row.size(); ++column)
        grid->setItem(1, column, new QTableWidgetItem(row[column]));

    const struct {
        int Left, Width;
        const char* Text;
        bool Bold;
    } line[] = {{0, 138, "Pets: 1  A/D/G: 1/0/0", false},
                {138, 58, "$1.50", false},
                {196, 58, "$0.08", false},
                {254, 58, "$1.58", false},
                {312, 40, "0:0", true},
                {352, 57, "Date", false},
                {409, 77, "Time", false}};
    for (const auto& cell : line) {
        auto* bevel = new QFrame(page);
        bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bevel->setGeometry(cell.Left, 184, cell.Width, 15);
        auto* label = new QLabel(QString::fromLatin1(cell.Text), page);
        label->setFont(furwatch::SansFont(11, cell.Bold));
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(cell.Left + 1, 185, cell.Width - 2, 13);
    }

    const char* const buttons[] = {"&Add", "&Edit", "&Test", "&New", "&Open", "&Save"};
    for (int k = 0; k < 6; ++k) {
        auto* button = new QPushButton(QString::fromLatin1(buttons[k]), page);
        button->setGeometry(163 * (k % 3), 206 + 36 * (k / 3), 160, 33);
    }
}

void BuildOptions(QWidget* page) {
    const char* const captions[2][3] = {
        {"Furwatch loading", "Don't test dead pets", "Time alarm"},
        {"Advance Reminders", "Same Day Reminders", "Belated Reminders"}};
    const char* const groups[] = {"General Options", "Loading Options"};
    const char* const days[] = {"Days Before", "Days After"};
    for (int g = 0; g < 2; ++g) {
        auto* group = new QGroupBox(QString::fromLatin1(groups[g]), page);
        group->setFont(furwatch::SansFont(11, true));
        group->setGeometry(16 + 243 * g, 12, 225, 108);
        for (int k = 0; k < 3; ++k) {
            auto* check = new QCheckBox(QString::fromLatin1(captions[g][k]), group);
            check->setFont(furwatch::SansFont(13));
            check->setGeometry(14, 22 + 28 * k, 200, 22);
        }
        auto* label = new QLabel(QString::fromLatin1(days[g]), page);
        label->setFont(furwatch::SansFont(11, true));
        label->setGeometry(32 + 243 * g, 136, 100, 14);
        auto* spin = new QSpinBox(page);
        spin->setRange(1, 10);
        spin->setGeometry(32 + 243 * g, 154, 56, 24);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setFont(furwatch::SansFont(13));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Furwatch - Untitled"));
    window.setFont(furwatch::SansFont(13));
    window.setFixedSize(508, 313);

    auto* notebook = new QTabWidget(&window);
    notebook->setGeometry(0, 0, 508, 313);
    notebook->tabBar()->setFont(furwatch::SansFont(11));
    auto* petList = new QWidget;
    notebook->addTab(petList, QStringLiteral("Pet List"));
    BuildPetList(petList);
    auto* options = new QWidget;
    notebook->addTab(options, QStringLiteral("Reminder Options"));
    BuildOptions(options);
    auto* blank = new QWidget;
    notebook->addTab(blank, QStringLiteral("Blank Page"));
    auto* label = new QLabel(QStringLiteral("This page intentionally left blank."), blank);
    label->setFont(furwatch::ArialFont(13));
    label->setGeometry(16, 16, 300, 16);

    // Placed before it is shown, as the main window is: made, then centred. So placed, it is
    // painted within its run under a window manager, as the main window is; left to the
    // window manager to place, it ended before its first exposure.
    window.winId();
    QRect place(QPoint(), window.size());
    place.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
    window.move(place.topLeft());
    window.show();
    QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    return app.exec();
}
