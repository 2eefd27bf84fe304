/*
 * Builds the pet list page and keeps it in step with the table state. The constructor makes the
 * model, the grid, the status line and the buttons in that order, then fits the status line; the
 * buttons get their actions only when BindButtons runs. Refresh passes a new state to the model,
 * corrects the current cell, rewrites the totals and ends in FitStatusLine, which lays the bevels
 * out from left to right and signals a changed surplus width. Keys and mouse moves of the grid
 * reach the page through its event filter, which turns them into requests and the pointer readout.
 */
#include "ui/petlistpage.h"

#include "core/rowtexts.h"
#include "ui/bevel.h"
#include "ui/buttonbinder.h"
#include "ui/fonts.h"
#include "ui/gridrows.h"
#include "ui/lazyicon.h"
#include "ui/petgridview.h"
#include "ui/pettablemodel.h"
#include "ui/qtext.h"
#include "ui/statuslabel.h"
#include "ui/statustext.h"
#include "ui/windowactions.h"
#include "ui/windowplaces.h"

#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace furwatch {

namespace {

// The name is the key into the window's table of places; FitStatusLine looks up the bevels and
// labels again by the same names.
void PlaceOnPage(QWidget& widget, const char* objectName) {
    Place(widget, objectName, MainWindowPlaces());
}

QFrame* LoweredBevel(QWidget* page, const char* objectName) {
    auto* bevel = new TBevel(page);
    PlaceOnPage(*bevel, objectName);
    return bevel;
}

// The name says which value the label shows; the value itself is its description.
QLabel* StatusLabel(QWidget* page, const char* objectName, const char* name, const QString& text,
                    Qt::Alignment align = Qt::AlignHCenter) {
    auto* label = new TStatusLabel(page);
    label->setAccessibleName(QString::fromLatin1(name));
    ShowStatusText(*label, text);
    label->setFont(SansFont(11));
    // Black in any desktop theme, as the grid's text is.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setAlignment(align | Qt::AlignVCenter);
    PlaceOnPage(*label, objectName);
    return label;
}

QPushButton* BitButton(QWidget* page, const char* objectName, const QString& text,
                       const char* themeIcon, QStyle::StandardPixmap fallback) {
    auto* button = new QPushButton(text, page);
    button->setIcon(LazyIcon(themeIcon, fallback));
    PlaceOnPage(*button, objectName);
    // In a QDialog an auto-default button can answer an Enter pressed in another widget; here
    // Enter on the grid has a meaning of its own.
    button->setAutoDefault(false);
    return button;
}

// The pet counts are left-aligned and as wide as their text; the others fill their room.
bool SizedToText(const QLabel& label) {
    // The alignment doubles as the sizing rule: giving another label AlignLeft would also make
    // FitStatusLine shrink it to its text.
    return (label.alignment() & Qt::AlignLeft) != 0;
}

// The wider of the label's own hint and the measured text wins, so a hint below the text's advance
// cannot cut the text.
int TextWidth(const QLabel& label) {
    return std::max(label.sizeHint().width(), label.fontMetrics().horizontalAdvance(label.text()));
}

} // namespace

TPetListPage::TPetListPage(const TDateTimeForm& form, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PetListPage"));
    Model_ = new TPetTableModel(form, this);
    // The grid's constructor takes the model and makes one of its cells current, so the model has
    // to exist first.
    Grid_ = new TPetGridView(*Model_, this);
    PlaceOnPage(*Grid_, "PetGrid");

    BuildStatusLine();
    BuildButtons();

    // The readout follows the pointer without a button held.
    for (QWidget* area : {Grid_->viewport(), Grid_->horizontalHeader()->viewport()}) {
        area->setMouseTracking(true);
        area->installEventFilter(this);
    }
    // Key presses arrive at the grid itself and mouse moves at the two viewports, hence the filter
    // on all three.
    Grid_->installEventFilter(this);
    Grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The menu works on the row the pointer is on.
        if (const QModelIndex under = Grid_->indexAt(at); under.isValid())
            Grid_->setCurrentIndex(under);
        // For a scroll area Qt gives the position in viewport coordinates, so both indexAt and the
        // mapping to the screen start from the viewport. The current cell is set before this
        // signal, so that a listener reading CurrentRow() gets the row under the pointer.
        emit ContextMenuRequested(Grid_->viewport()->mapToGlobal(at));
    });
    // No one can be connected to the page's signals yet; a surplus found here has to be read from
    // ExtraWidth().
    FitStatusLine();
}

TPetListPage::~TPetListPage() = default;

void TPetListPage::BuildStatusLine() {
    const auto add = [this](const char* bevelName, const char* labelName, const char* name,
                            const char* text, Qt::Alignment align = Qt::AlignHCenter) {
        // The bevel is made first, so that its label lies on top of it.
        QFrame* bevel = LoweredBevel(this, bevelName);
        // A review of the screen reads the box, then the text in it: the description names
        // the value that follows.
        bevel->setAccessibleDescription(QString::fromLatin1(name));
        QLabel* label = StatusLabel(this, labelName, name, QString::fromLatin1(text), align);
        // Only the pointers to the names are kept, so the names must outlive the page, as string
        // literals do. The order of the add calls is the left-to-right order in which
        // FitStatusLine walks the fields.
        StatusLine_.push_back({bevelName, labelName, bevel, label});
        return label;
    };
    PetCountLabel_ = add("PetCountBevel", "PetCountLabel", "Pet counts", "Totals:", Qt::AlignLeft);
    ExtendedTotalLabel_ =
        add("ExtendedTotalBevel", "ExtendedTotalLabel", "Extended total", "$0.00");
    TaxTotalLabel_ = add("TaxTotalBevel", "TaxTotalLabel", "Tax total", "$0.00");
    GrandTotalLabel_ = add("GrandTotalBevel", "GrandTotalLabel", "Grand total", "$0.00");
    CellReadoutLabel_ =
        add("CellReadoutBevel", "CellReadoutLabel", "Cell under the pointer", "0:0");
    // Replaces the font StatusLabel has set. It must be in place before the line is fitted, since
    // TextWidth measures with the label's font.
    CellReadoutLabel_->setFont(SansFont(11, true));
    DateLabel_ = add("DateBevel", "DateLabel", "Date", "Date");
    TimeLabel_ = add("TimeBevel", "TimeLabel", "Time", "Time");
    // A new child widget lies above its older siblings, so a later bevel would cover an earlier
    // label where the two overlap; raising the labels puts them above every bevel.
    for (const TStatusField& field : StatusLine_)
        field.Label->raise();
}

// Needs a filled StatusLine_, as it reads the first and last field. Each run starts again from the
// table of places, not from the current geometry, so a text that gets shorter gives its room back.
// Example: a label 100 wide in a bevel 104 wide gets a text of 120; room becomes 120, the bevel
// 104 - 100 + 120 = 124, and the next bevel starts 20 pixels further right.
void TPetListPage::FitStatusLine() {
    // Every label keeps its place while its text fits; one that needs more room widens
    // with its bevel, and the bevels after it move right by as much.
    int left = PlaceOf(StatusLine_.front().BevelName, MainWindowPlaces()).left();
    for (const TStatusField& field : StatusLine_) {
        const QRect bevelPlace = PlaceOf(field.BevelName, MainWindowPlaces());
        const QRect labelPlace = PlaceOf(field.LabelName, MainWindowPlaces());
        const int text = TextWidth(*field.Label);
        const int room = std::max(labelPlace.width(), text);
        const int inset = labelPlace.left() - bevelPlace.left();
        field.Bevel->setGeometry(left, bevelPlace.top(),
                                 bevelPlace.width() - labelPlace.width() + room,
                                 bevelPlace.height());
        // A left-aligned label is only as wide as its text, though its bevel still spans the full
        // room.
        field.Label->setGeometry(left + inset, labelPlace.top(),
                                 SizedToText(*field.Label) ? text : room, labelPlace.height());
        // QRect::right() is the last pixel inside the rectangle, so the next bevel starts one
        // further and touches this one.
        left = field.Bevel->geometry().right() + 1;
    }
    // The line's end is compared with the end of the last bevel's own place. If that place ends at
    // pixel 799 and left is now 820, the surplus is 820 - 799 - 1 = 20.
    const int extra =
        std::max(0, left - PlaceOf(StatusLine_.back().BevelName, MainWindowPlaces()).right() - 1);
    if (extra != ExtraWidth_) {
        // Stored before the signal, so that a listener calling ExtraWidth() reads the new value.
        ExtraWidth_ = extra;
        emit ExtraWidthChanged(extra);
    }
}

bool TPetListPage::event(QEvent* event) {
    // A label whose text changes while the page is shown asks its parent for a layout, so
    // the clock's texts are fitted as well as the totals; while the page was hidden they
    // asked nothing.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)
        FitStatusLine();
    return QWidget::event(event);
}

void TPetListPage::BuildButtons() {
    const struct {
        const char* Name;
        const char* Text;
        const char* ThemeIcon;
        QStyle::StandardPixmap Fallback;
        TWindowCommand Command;
    } buttons[] = {
        {"AddButton", "&Add", "list-add", QStyle::SP_FileDialogNewFolder, TWindowCommand::Add},
        {"EditButton", "&Edit", "document-edit", QStyle::SP_FileDialogDetailedView,
         TWindowCommand::Edit},
        {"TestButton", "&Test", "appointment-soon", QStyle::SP_MessageBoxInformation,
         TWindowCommand::Test},
        {"NewButton", "&New", "document-new", QStyle::SP_FileIcon, TWindowCommand::New},
        {"OpenButton", "&Open", "document-open", QStyle::SP_DialogOpenButton, TWindowCommand::Open},
        {"SaveButton", "&Save", "document-save", QStyle::SP_DialogSaveButton, TWindowCommand::Save},
    };
    // The tab order is a chain that starts at the grid and runs through the buttons in table
    // order, so reordering the table also changes where Tab goes.
    QWidget* previous = Grid_;
    for (const auto& b : buttons) {
        QPushButton* button =
            BitButton(this, b.Name, QString::fromLatin1(b.Text), b.ThemeIcon, b.Fallback);
        Buttons_.push_back({button, b.Command});
        QWidget::setTabOrder(previous, button);
        previous = button;
    }
}

// BuildButtons connects no clicks; it only pairs each button with the command that is looked up
// here.
void TPetListPage::BindButtons(const TWindowActions& actions) {
    for (const TButton& b : Buttons_)
        BindButton(*b.Button, actions.Of(b.Command));
}

// Column and row are read before the refill, because Qt moves the current cell by itself when its
// row is removed. Example: with the cell at row 8, column 3, and a new count of 6 rows, 8 >= 6
// holds and the cell goes to row 5, column 3. Without a current cell the row is -1, so none is
// set.
void TPetListPage::Refresh(const TState& state) {
    const int rowCount = GridRowCount(state.PetCount);
    const int column = std::max(Grid_->currentIndex().column(), 0);
    const bool beyond = CurrentRow() >= rowCount;
    if (state.PetCount == 0 && Grid_->HasHeaderRow())
        Grid_->DropHeaderRow();
    Model_->Refill(state);
    if (beyond)
        Grid_->setCurrentIndex(Model_->index(rowCount - 1, column));

    const TListTotals totals = ListTotals(state);
    ShowStatusText(*PetCountLabel_, FromCp1252(totals.PetText));
    ShowStatusText(*ExtendedTotalLabel_, FromCp1252(totals.ExtendedText));
    ShowStatusText(*TaxTotalLabel_, FromCp1252(totals.TaxText));
    ShowStatusText(*GrandTotalLabel_, FromCp1252(totals.GrandText));
    // Called directly because labels on a hidden page ask for no layout; this keeps ExtraWidth()
    // right there too.
    FitStatusLine();
}

int TPetListPage::CurrentRow() const {
    return Grid_->currentIndex().row();
}

// Keeps the current column, or takes column 0 when there is no current cell.
void TPetListPage::SetCurrentRow(int row) {
    Grid_->setCurrentIndex(Model_->index(row, std::max(Grid_->currentIndex().column(), 0)));
}

QWidget& TPetListPage::Grid() {
    return *Grid_;
}

// Adds up section sizes from the first row and column in view, which works because the grid keeps
// a section's start at its edge. Points beyond the last section count as the last one. Example:
// with a 19-pixel band, 19-pixel rows from row 5 and 51-pixel columns from index 0, the point (60,
// 40) passes row 5, which ends at 38, and falls in row 6; 60 passes 51 and falls in column index
// 1, so the readout is 2:6.
void TPetListPage::ShowCellUnder(int x, int y) {
    const int lastRow = Model_->rowCount() - 1;
    const int headerHeight = Grid_->HasHeaderRow() ? Grid_->horizontalHeader()->height() : 0;
    int row = lastRow;
    if (Grid_->HasHeaderRow() && y < headerHeight) {
        row = HeaderRow;
    } else {
        int bottom = headerHeight;
        // rowAt gives -1 when no row lies at the top, hence the lower limit of 0.
        for (int r = std::max(Grid_->rowAt(0), 0); r <= lastRow; ++r) {
            if (Grid_->isRowHidden(r))
                continue;
            bottom += Grid_->rowHeight(r);
            if (y < bottom) {
                row = r;
                break;
            }
        }
    }

    const int lastColumn = Model_->columnCount() - 1;
    int column = lastColumn;
    int right = 0;
    for (int c = std::max(Grid_->columnAt(0), 0); c <= lastColumn; ++c) {
        right += Grid_->columnWidth(c);
        if (x < right) {
            column = c;
            break;
        }
    }
    ShowStatusText(*CellReadoutLabel_, QStringLiteral("%1:%2").arg(column + 1).arg(row));
}

bool TPetListPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Grid_ && event->type() == QEvent::KeyPress) {
        const auto* press = static_cast<QKeyEvent*>(event);
        const int key = press->key();
        // The Menu key counts with any modifier, F10 with Shift alone. Returning true keeps the
        // key from the grid.
        if (key == Qt::Key_Menu ||
            (key == Qt::Key_F10 && press->modifiers() == Qt::ShiftModifier)) {
            // At the current cell, or the grid's corner when there is none.
            const QRect cell = Grid_->visualRect(Grid_->currentIndex());
            const QPoint at = cell.isValid() ? cell.center() : QPoint(0, 0);
            emit ContextMenuRequested(Grid_->viewport()->mapToGlobal(at));
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            emit AgeReportRequested();
        return false; // the grid still handles the key
    }
    if (event->type() == QEvent::MouseMove &&
        (watched == Grid_->viewport() || watched == Grid_->horizontalHeader()->viewport())) {
        const auto* move = static_cast<QMouseEvent*>(event);
        // Brings moves over the band and over the cells to one origin, the corner inside the
        // grid's frame. With a 1-pixel frame and a 19-pixel band, y = 5 in the cell viewport maps
        // to 25 in the grid and becomes 24, below the band.
        const QPoint client =
            static_cast<QWidget*>(watched)->mapTo(Grid_, move->position().toPoint()) -
            Grid_->contentsRect().topLeft();
        ShowCellUnder(client.x(), client.y());
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace furwatch
