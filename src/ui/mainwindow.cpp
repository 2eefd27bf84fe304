#include "ui/mainwindow.h"

#include "core/agereport.h"
#include "core/entryedit.h"
#include "core/listprintout.h"
#include "core/reminders.h"
#include "ui/birthdayclock.h"
#include "ui/boxes.h"
#include "ui/fonts.h"
#include "ui/gridrows.h"
#include "ui/lightpalette.h"
#include "ui/listdocument.h"
#include "ui/peteditdialog.h"
#include "ui/petlistpage.h"
#include "ui/printpreview.h"
#include "ui/programicon.h"
#include "ui/qtext.h"
#include "ui/reminderoptionspage.h"
#include "ui/windowactions.h"
#include "ui/windowplaces.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

#include <optional>

namespace furwatch {

namespace {

constexpr int OptionsPageIndex = 1;

// The file a drag brings when it is one local file, the only drop the window takes.
std::optional<QString> DroppedListFile(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return std::nullopt;
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.constFirst().isLocalFile())
        return std::nullopt;
    const QString path = urls.constFirst().toLocalFile();
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}

} // namespace

TMainWindow::TMainWindow(TBoxes& boxes, TClock& clock, TFileSystem& fs, const TDateTimeForm& form,
                         TSettingsPlace settings, QWidget* parent)
    : QWidget(parent), Boxes_(boxes), ClockSource_(clock), Form_(form) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Furwatch"));
    setWindowIcon(ProgramIcon());
    setFont(SansFont(13));
    UseLightPalette(*this);
    setFixedSize(PlaceOf("MainWindow", MainWindowPlaces()).size());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setAcceptDrops(true);
    Document_ = new TListDocument(boxes, clock, fs, std::move(settings), this);

    Notebook_ = new QTabWidget(this);
    Place(*Notebook_, "Notebook", MainWindowPlaces());
    Notebook_->tabBar()->setFont(SansFont(11));
    PetListPage_ = new TPetListPage(form);
    Notebook_->addTab(PetListPage_, QStringLiteral("Pet List"));
    OptionsPage_ = new TReminderOptionsPage;
    Notebook_->addTab(OptionsPage_, QStringLiteral("Reminder Options"));
    auto* blankPage = new QWidget;
    blankPage->setObjectName(QStringLiteral("BlankPage"));
    Notebook_->addTab(blankPage, QStringLiteral("Blank Page"));
    auto* blankLabel = new QLabel(QStringLiteral("This page intentionally left blank."), blankPage);
    blankLabel->setFont(ArialFont(13));
    Place(*blankLabel, "BlankPageLabel", MainWindowPlaces());
    Notebook_->setCurrentIndex(0);

    Clock_ = new TBirthdayClock(PetListPage_->DateLabel(), PetListPage_->TimeLabel(),
                                Document_->State(), boxes, clock, form, this);
    ConnectCommands();
}

TMainWindow::~TMainWindow() = default;

void TMainWindow::ConnectCommands() {
    Actions_ = new TWindowActions(*this);
    TListDocument& document = *Document_;
    const struct {
        TWindowCommand Command;
        std::function<void()> Run;
    } commands[] = {
        {TWindowCommand::Add,
         [this] {
             AddEntry();
         }},
        {TWindowCommand::Edit,
         [this] {
             EditCurrentEntry();
         }},
        {TWindowCommand::Test,
         [this] {
             RunReminderTest();
         }},
        {TWindowCommand::New,
         [&document] {
             document.New();
         }},
        {TWindowCommand::Open,
         [&document] {
             document.OpenFile();
         }},
        {TWindowCommand::Save,
         [&document] {
             document.Save();
         }},
        {TWindowCommand::SaveAs,
         [&document] {
             document.SaveAs();
         }},
        {TWindowCommand::Print,
         [this] {
             PrintList();
         }},
        {TWindowCommand::Age,
         [this] {
             ReportAge();
         }},
    };
    // Each command runs guarded: a failure shows the error box and the window goes on.
    for (const auto& c : commands)
        connect(&Actions_->Of(c.Command), &QAction::triggered, this,
                [this, run = c.Run] { Guarded(run); });
    PetListPage_->BindButtons(*Actions_);
    connect(PetListPage_, &TPetListPage::AgeReportRequested, &Actions_->Of(TWindowCommand::Age),
            &QAction::trigger);
    connect(Document_, &TListDocument::changed, this,
            [this] { Guarded([this] { RefreshGrid(); }); });
    connect(PetListPage_, &TPetListPage::ExtraWidthChanged, this, [this] { FitStatusLine(); });
    connect(Document_, &TListDocument::titleChanged, this,
            [this] { setWindowTitle(Document_->Title()); });

    QTabBar* tabs = Notebook_->tabBar();
    // A click on a tab gives the tab row the focus, so that the arrow keys go on from there.
    tabs->setFocusPolicy(Qt::StrongFocus);
    tabs->installEventFilter(this);
    Notebook_->installEventFilter(this);
    // currentChanged comes after the switch; LastPage_ still names the page being left.
    connect(Notebook_, &QTabWidget::currentChanged, this, [this](int index) {
        PageChanged(index);
        LastPage_ = index;
    });
}

void TMainWindow::FitStatusLine() {
    // The window keeps its size until a status text needs more room than its label's.
    QSize size = PlaceOf("MainWindow", MainWindowPlaces()).size();
    size.rwidth() += PetListPage_->ExtraWidth();
    setFixedSize(size);
    Notebook_->resize(size);
}

void TMainWindow::Guarded(const std::function<void()>& handler) {
    RunGuarded(Boxes_, handler);
}

void TMainWindow::Start(std::string_view command, const std::string& listFile) {
    // The clock ticks from here on, also inside the boxes of start-up.
    Clock_->Start();
    QStringList failures;
    Guarded([&] { failures = Document_->LoadAtStart(listFile); });
    for (const QString& failure : failures)
        Boxes_.ShowError(failure);
    OptionsPage_->SetOptions(Document_->Settings().Options());
    Guarded([this] { RefreshGrid(); });
    if (Document_->Settings().TestOnLoad != 0)
        Guarded([this] { RunReminderTest(TOpening::Unasked); });

    if (command == "test") {
        if (Document_->Settings().TestOnLoad == 0)
            Guarded([this] { RunReminderTest(TOpening::Unasked); });
        // quit() would close the window and so run the close query; exit() does not.
        QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
    }
    EditDialog_ = std::make_unique<TPetEditDialog>(Boxes_);
    EditDialog_->setWindowIcon(windowIcon());
}

void TMainWindow::RefreshGrid() {
    Document_->FollowStatusTexts();
    PetListPage_->Refresh(Document_->State());
}

void TMainWindow::RunReminderTest(TOpening opening) {
    BirthdayReminders(Document_->State(), ClockSource_,
                      [this, opening](const std::string& message) {
                          Boxes_.ShowMessage(FromCp1252(message), opening);
                      });
}

void TMainWindow::AddEntry() {
    if (!Document_->AddEntry())
        Boxes_.ShowMessage(QString::fromLatin1(PetLimitMessage));
    const int last = Document_->State().PetCount;
    PetListPage_->SetCurrentRow(RowOfEntry(last));
    EditEntry(last);
}

void TMainWindow::EditCurrentEntry() {
    // After an empty list the grid's header row can be current, and it is no entry.
    const std::optional<int> i =
        EntryOfRow(PetListPage_->CurrentRow(), Document_->State().PetCount);
    if (!i) {
        Boxes_.ShowMessage(QString::fromLatin1(SelectEntryMessage));
        return;
    }
    EditEntry(*i);
}

void TMainWindow::EditEntry(int i) {
    TEditModel& model = EditDialog_->Model();
    const TState& state = Document_->State();
    FillEditModel(model, state.Pets[i], state.StatusTexts.Text(i).value_or(""));
    EditDialog_->ShowModal();
    Document_->ApplyEdit(i, model);
}

void TMainWindow::ReportAge() {
    const TState& state = Document_->State();
    const std::optional<int> i = EntryOfRow(PetListPage_->CurrentRow(), state.PetCount);
    if (!i)
        return;
    if (const auto report = AgeReport(state.Pets[*i], ClockSource_.Today()))
        Boxes_.ShowMessage(FromCp1252(*report));
}

std::optional<TListContent> TMainWindow::ImportCsv() {
    return Document_->ImportCsv();
}

void TMainWindow::ExportCsv() {
    Document_->ExportCsv();
}

void TMainWindow::PrintList() {
    ShowPrintPreview(this, ListPrintout(Document_->State(), Form_, ClockSource_.Today()));
}

void TMainWindow::dragEnterEvent(QDragEnterEvent* event) {
    dragMoveEvent(event);
}

void TMainWindow::dragMoveEvent(QDragMoveEvent* event) {
    // The same answer at every point of the window.
    if (DroppedListFile(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TMainWindow::dropEvent(QDropEvent* event) {
    const std::optional<QString> path = DroppedListFile(event->mimeData());
    if (!path) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The drag ends first: its source waits on the drop, and the open can ask its prompt.
    QTimer::singleShot(0, this,
                       [this, path = *path] { Guarded([&] { Document_->OpenFile(path); }); });
}

void TMainWindow::PageChanged(int) {
    if (LastPage_ == OptionsPageIndex)
        StoreOptions();
}

void TMainWindow::StoreOptions() {
    Document_->SetOptions(OptionsPage_->Options());
}

void TMainWindow::ShowTitle() {
    if (!isMinimized())
        setWindowTitle(Document_->Title());
}

void TMainWindow::closeEvent(QCloseEvent* event) {
    // The session's end closes through a quit request, after commitData asked.
    bool canClose = Document_->Quitting();
    if (!canClose)
        Guarded([&] { canClose = Document_->QueryClose(); });
    if (!canClose) {
        event->ignore();
        return;
    }
    // Options still being edited on their page would otherwise be lost at close.
    if (Notebook_->currentIndex() == OptionsPageIndex)
        StoreOptions();
    // A settings file that cannot be written is told, and the window closes all the same.
    Guarded([this] { Document_->WriteSettings(); });
    event->accept();
}

void TMainWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    ShowTitle();
}

void TMainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A restored window need not repaint this widget itself, only its children.
    if (event->type() == QEvent::WindowStateChange)
        ShowTitle();
}

namespace {

// The notebook's own shortcuts for the next and the previous page, which reach it from any
// control on it.
bool IsNotebookShortcut(const QKeyEvent& key) {
    if (!(key.modifiers() & Qt::ControlModifier))
        return false;
    switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

} // namespace

bool TMainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Pages change only by a click on a tab and by the arrow keys on the tab row.
    if (watched == Notebook_ && event->type() == QEvent::KeyPress &&
        IsNotebookShortcut(*static_cast<const QKeyEvent*>(event)))
        return true;
    if (watched == Notebook_->tabBar() && event->type() == QEvent::Wheel)
        return true;
    // The tab bar's own arrow keys stop at the ends and leave Up and Down alone; here all
    // four wrap around.
    if (watched != Notebook_->tabBar() || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    int step = 0;
    switch (static_cast<const QKeyEvent*>(event)->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        step = -1;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        step = 1;
        break;
    default:
        return QWidget::eventFilter(watched, event);
    }
    const int count = Notebook_->count();
    Notebook_->setCurrentIndex((Notebook_->currentIndex() + step + count) % count);
    return true;
}

} // namespace furwatch
