#include "ui/mainwindow.h"

#include "core/agereport.h"
#include "core/entryedit.h"
#include "core/listprintout.h"
#include "core/reminders.h"
#include "core/windowkeys.h"
#include "ui/birthdayclock.h"
#include "ui/boxes.h"
#include "ui/contentcommand.h"
#include "ui/entrycommand.h"
#include "ui/focusmarkstyle.h"
#include "ui/fonts.h"
#include "ui/frameextents.h"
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
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QUndoStack>
#include <QUrl>
#include <QWindow>

#include <algorithm>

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
    setFont(SansFont(13));
    UseLightPalette(*this);
    setFixedSize(PlaceOf("MainWindow", MainWindowPlaces()).size());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setAcceptDrops(true);
    // Asked once the window's kind and size are set, the window manager answers while the
    // controls are made, so that centring finds the answer there.
    RequestFrameExtents(*this);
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
    Actions_ = new TWindowActions(*this, PetListPage_->Grid());
    // Each command runs guarded: a failure shows the error box and the window goes on.
    for (const TWindowKey& key : WindowKeys)
        connect(&Actions_->Of(key.Id), &QAction::triggered, this,
                [this, command = key.Id] { Guarded([this, command] { Run(command); }); });
    PetListPage_->BindButtons(*Actions_);
    connect(PetListPage_, &TPetListPage::AgeReportRequested, &Actions_->Of(TWindowCommand::Age),
            &QAction::trigger);
    ConnectMenu();
    connect(Document_, &TListDocument::changed, this,
            [this] { Guarded([this] { RefreshGrid(); }); });
    connect(PetListPage_, &TPetListPage::ExtraWidthChanged, this, [this] { FitStatusLine(); });
    connect(Document_, &TListDocument::titleChanged, this,
            [this] { setWindowTitle(Document_->Title()); });

    QTabBar* tabs = Notebook_->tabBar();
    // A click on a tab gives the tab row the focus, so that the arrow keys go on from there.
    tabs->setFocusPolicy(Qt::StrongFocus);
    tabs->installEventFilter(this);
    // After the window's filter, so that the mark sees the arrow keys before the window
    // takes them.
    UseFocusMark(*tabs);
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

void TMainWindow::Run(TWindowCommand command) {
    switch (command) {
    case TWindowCommand::Add:
        return AddEntry();
    case TWindowCommand::Edit:
        return EditCurrentEntry();
    case TWindowCommand::Test:
        return RunReminderTest();
    case TWindowCommand::New:
        return Document_->New();
    case TWindowCommand::Open:
        return Document_->OpenFile();
    case TWindowCommand::Save:
        return Document_->Save();
    case TWindowCommand::SaveAs:
        return Document_->SaveAs();
    case TWindowCommand::Age:
        return ReportAge();
    case TWindowCommand::Delete:
        return DeleteCurrentEntry();
    case TWindowCommand::Undo:
        return Document_->History().undo();
    case TWindowCommand::Redo:
        return Document_->History().redo();
    case TWindowCommand::Find:
        return Find(true);
    case TWindowCommand::FindNext:
        return Find(false);
    case TWindowCommand::About:
        return ShowAbout();
    case TWindowCommand::Print:
        return PrintList();
    case TWindowCommand::ImportCsv:
        ImportCsv();
        return;
    case TWindowCommand::ExportCsv:
        return ExportCsv();
    }
}

void TMainWindow::ConnectMenu() {
    ContextMenu_ = new QMenu(this);
    ContextMenu_->setObjectName(QStringLiteral("GridMenu"));
    ContextMenu_->setAccessibleName(QStringLiteral("List commands"));
    for (const TWindowCommand command :
         {TWindowCommand::Edit, TWindowCommand::Delete, TWindowCommand::Age, TWindowCommand::Find,
          TWindowCommand::Print, TWindowCommand::Undo, TWindowCommand::Redo,
          TWindowCommand::ImportCsv, TWindowCommand::ExportCsv}) {
        ContextMenu_->addAction(&Actions_->Of(command));
        // Undo and Redo begin a group of their own, as do the file exchanges.
        if (command == TWindowCommand::Print || command == TWindowCommand::Redo)
            ContextMenu_->addSeparator();
    }
    connect(PetListPage_, &TPetListPage::ContextMenuRequested, this, [this](const QPoint& at) {
        UpdateActions(true);
        ContextMenu_->popup(at);
    });

    QUndoStack& history = Document_->History();
    const auto followHistory = [this, &history] {
        QAction& undo = Actions_->Of(TWindowCommand::Undo);
        QAction& redo = Actions_->Of(TWindowCommand::Redo);
        const auto named = [](const char* verb, const QString& what) {
            return what.isEmpty() ? QString::fromLatin1(verb)
                                  : QStringLiteral("%1 %2").arg(QLatin1String(verb), what);
        };
        undo.setText(named("Undo", history.undoText()));
        redo.setText(named("Redo", history.redoText()));
        undo.setEnabled(history.canUndo());
        redo.setEnabled(history.canRedo());
    };
    connect(&history, &QUndoStack::indexChanged, this, followHistory);
    connect(&history, &QUndoStack::cleanChanged, this, followHistory);
    followHistory();
    // The keys need no state kept: each command looks at the row itself when it runs.
    connect(ContextMenu_, &QMenu::aboutToHide, this, [this] { UpdateActions(false); });
}

void TMainWindow::UpdateActions(bool forMenu) {
    const TState& state = Document_->State();
    const bool onEntry =
        !forMenu || EntryOfRow(PetListPage_->CurrentRow(), state.PetCount).has_value();
    Actions_->Of(TWindowCommand::Delete).setEnabled(onEntry);
    Actions_->Of(TWindowCommand::Age).setEnabled(onEntry);
    Actions_->Of(TWindowCommand::Find).setEnabled(!forMenu || state.PetCount > 0);
}

TMakeCurrent TMainWindow::EntryRows() {
    return [&page = *PetListPage_](int entry) {
        page.SetCurrentRow(RowOfEntry(entry));
    };
}

QString TMainWindow::EntryName(int i) const {
    return FromCp1252(Document_->State().Pets[i].Name);
}

void TMainWindow::DeleteCurrentEntry() {
    const std::optional<int> entry =
        EntryOfRow(PetListPage_->CurrentRow(), Document_->State().PetCount);
    if (!entry)
        return;
    const int i = *entry;
    const QString name = EntryName(i);
    if (Boxes_.AskWarningDefaultNo(QStringLiteral("Delete the entry \"%1\"?").arg(name)) !=
        TAnswer::Yes)
        return;
    const TEntryChange removal{.Kind = TEntryChange::Remove, .Entry = i};
    const TEntryChange insertion{.Kind = TEntryChange::Insert,
                                 .Entry = i,
                                 .Pet = Document_->State().Pets[i],
                                 .Shown = Document_->State().StatusTexts.Shown(i)};
    Document_->History().push(new TEntryCommand(QStringLiteral("Delete \"%1\"").arg(name),
                                                *Document_, EntryRows(), removal, insertion,
                                                false));
}

void TMainWindow::Find(bool ask) {
    if (ask || LastSought_.isEmpty()) {
        const std::optional<QString> text = Boxes_.AskText(
            QStringLiteral("Find"), QStringLiteral("Find the entry whose name or source contains:"),
            LastSought_);
        if (!text || text->isEmpty())
            return;
        LastSought_ = *text;
    }
    const TState& state = Document_->State();
    const int count = state.PetCount;
    // From the entry of the current row; from the top when it shows none.
    const int from = EntryOfRow(PetListPage_->CurrentRow(), count).value_or(0);
    for (int step = 1; step <= count; ++step) {
        const int i = (from + step - 1) % count + 1;
        // Qt folds the case of the letters of Windows-1252 as Unicode does.
        if (FromCp1252(state.Pets[i].Name).contains(LastSought_, Qt::CaseInsensitive) ||
            FromCp1252(state.Pets[i].Source).contains(LastSought_, Qt::CaseInsensitive)) {
            PetListPage_->SetCurrentRow(RowOfEntry(i));
            return;
        }
    }
    Boxes_.ShowMessage(QStringLiteral("No entry contains \"%1\".").arg(LastSought_));
}

QString TMainWindow::AboutText() const {
    QString keys;
    for (const TWindowKey& key : WindowKeys) {
        if (key.Keys.empty())
            continue;
        keys +=
            QStringLiteral("%1 - %2\n")
                .arg(QLatin1String(key.Keys.data(), static_cast<qsizetype>(key.Keys.size())),
                     QLatin1String(key.Command.data(), static_cast<qsizetype>(key.Command.size())));
    }
    return QStringLiteral("Furwatch %1\n\n"
                          "Keeps the stock list of a small pet shop and reminds of the "
                          "animals' birthdays.\n\n"
                          "Keys of the main window:\n%2\n"
                          "The settings file \"pet.dat\" is kept in %3\n\n"
                          "Furwatch is free software under the MIT License.")
        .arg(QLatin1String(FURWATCH_VERSION), keys, Document_->SettingsFolder());
}

void TMainWindow::ShowAbout() {
    Boxes_.ShowAbout(QStringLiteral("About Furwatch"), AboutText());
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
        Ending_ = true;
        if (Document_->Settings().TestOnLoad == 0)
            Guarded([this] { RunReminderTest(TOpening::Unasked); });
        // quit() would close the window and so run the close query; exit() does not.
        QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
    }
}

TPetEditDialog& TMainWindow::EditDialog() {
    // Made when first needed: many runs never edit an entry, and start-up need not pay for
    // its controls.
    if (!EditDialog_) {
        ShowIcon();
        EditDialog_ = std::make_unique<TPetEditDialog>(Boxes_);
        EditDialog_->setWindowIcon(windowIcon());
    }
    return *EditDialog_;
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
    if (Document_->AddEntry()) {
        const int added = Document_->State().PetCount;
        const TEntryChange insertion{
            .Kind = TEntryChange::Insert, .Entry = added, .Pet = Document_->State().Pets[added]};
        const TEntryChange removal{.Kind = TEntryChange::Remove, .Entry = added};
        Document_->History().push(
            new TEntryCommand(QStringLiteral("Add \"%1\"").arg(EntryName(added)), *Document_,
                              EntryRows(), insertion, removal, true));
    } else {
        Boxes_.ShowMessage(QString::fromLatin1(PetLimitMessage));
    }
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
    TEditModel& model = EditDialog().Model();
    const TState& state = Document_->State();
    const TPet before = state.Pets[i];
    const std::optional<TPetStatus> shownBefore = state.StatusTexts.Shown(i);
    FillEditModel(model, before, state.StatusTexts.Text(i).value_or(""));
    EditDialog_->ShowModal();
    if (!Document_->ApplyEdit(i, model))
        return;
    const TEntryChange edit{.Kind = TEntryChange::Replace,
                            .Entry = i,
                            .Pet = Document_->State().Pets[i],
                            .Shown = Document_->State().StatusTexts.Shown(i)};
    const TEntryChange back{
        .Kind = TEntryChange::Replace, .Entry = i, .Pet = before, .Shown = shownBefore};
    Document_->History().push(new TEntryCommand(QStringLiteral("Edit \"%1\"").arg(EntryName(i)),
                                                *Document_, EntryRows(), edit, back, true));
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
    std::optional<TListContent> replaced = Document_->ImportCsv();
    if (replaced)
        Document_->History().push(new TContentCommand(QStringLiteral("Import from CSV"), *Document_,
                                                      EntryRows(), *replaced));
    return replaced;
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

void TMainWindow::ShowIcon() {
    if (IconShown_)
        return;
    IconShown_ = true;
    setWindowIcon(ProgramIcon());
    if (EditDialog_)
        EditDialog_->setWindowIcon(windowIcon());
}

void TMainWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    ShowTitle();
}

void TMainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The icon waits for the first exposure: see eventFilter.
    if (!IconShown_ && windowHandle())
        windowHandle()->installEventFilter(this);
}

void TMainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A restored window need not repaint this widget itself, only its children.
    if (event->type() == QEvent::WindowStateChange) {
        ShowTitle();
        // A window that starts as an icon is not painted, and the icon is what it shows.
        if (isMinimized())
            ShowIcon();
    }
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
    // The icon's images are read once the first paint is on the screen, not before it; a
    // run that ends at this turn never shows them.
    if (watched == windowHandle() && event->type() == QEvent::Expose) {
        watched->removeEventFilter(this);
        watched->event(event);
        if (!Ending_)
            ShowIcon();
        return true;
    }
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
