#include "ui/petlistpage.h"

#include "core/rowtexts.h"
#include "ui/fonts.h"
#include "ui/gridrows.h"
#include "ui/lazyicon.h"
#include "ui/petgridview.h"
#include "ui/pettablemodel.h"
#include "ui/qtext.h"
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

void PlaceOnPage(QWidget& widget, const char* objectName) {
    Place(widget, objectName, MainWindowPlaces());
}

void LoweredBevel(QWidget* page, const char* objectName) {
    auto* bevel = new QFrame(page);
    bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bevel->setLineWidth(1);
    PlaceOnPage(*bevel, objectName);
}

QLabel* StatusLabel(QWidget* page, const char* objectName, const QString& text,
                    Qt::Alignment align = Qt::AlignHCenter) {
    auto* label = new QLabel(text, page);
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
    button->setAutoDefault(false);
    return button;
}

void SizeToText(QLabel* label) {
    label->resize(label->sizeHint().width(), label->height());
}

} // namespace

TPetListPage::TPetListPage(const TDateTimeForm& form, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PetListPage"));
    Model_ = new TPetTableModel(form, this);
    Grid_ = new TPetGridView(*Model_, this);
    PlaceOnPage(*Grid_, "PetGrid");

    BuildStatusLine();
    BuildButtons();

    // The readout follows the pointer without a button held.
    for (QWidget* area : {Grid_->viewport(), Grid_->horizontalHeader()->viewport()}) {
        area->setMouseTracking(true);
        area->installEventFilter(this);
    }
    Grid_->installEventFilter(this);
    SizeToText(PetCountLabel_);
}

TPetListPage::~TPetListPage() = default;

void TPetListPage::BuildStatusLine() {
    LoweredBevel(this, "PetCountBevel");
    PetCountLabel_ = StatusLabel(this, "PetCountLabel", QStringLiteral("Totals:"), Qt::AlignLeft);
    LoweredBevel(this, "ExtendedTotalBevel");
    ExtendedTotalLabel_ = StatusLabel(this, "ExtendedTotalLabel", QStringLiteral("$0.00"));
    LoweredBevel(this, "TaxTotalBevel");
    TaxTotalLabel_ = StatusLabel(this, "TaxTotalLabel", QStringLiteral("$0.00"));
    LoweredBevel(this, "GrandTotalBevel");
    GrandTotalLabel_ = StatusLabel(this, "GrandTotalLabel", QStringLiteral("$0.00"));
    LoweredBevel(this, "CellReadoutBevel");
    CellReadoutLabel_ = StatusLabel(this, "CellReadoutLabel", QStringLiteral("0:0"));
    CellReadoutLabel_->setFont(SansFont(11, true));
    LoweredBevel(this, "DateBevel");
    DateLabel_ = StatusLabel(this, "DateLabel", QStringLiteral("Date"));
    LoweredBevel(this, "TimeBevel");
    TimeLabel_ = StatusLabel(this, "TimeLabel", QStringLiteral("Time"));
    for (QLabel* label : {PetCountLabel_, ExtendedTotalLabel_, TaxTotalLabel_, GrandTotalLabel_,
                          CellReadoutLabel_, DateLabel_, TimeLabel_})
        label->raise();
}

void TPetListPage::BuildButtons() {
    const struct {
        const char* Name;
        const char* Text;
        const char* ThemeIcon;
        QStyle::StandardPixmap Fallback;
        void (TPetListPage::*Command)();
    } buttons[] = {
        {"AddButton", "&Add", "list-add", QStyle::SP_FileDialogNewFolder,
         &TPetListPage::AddRequested},
        {"EditButton", "&Edit", "document-edit", QStyle::SP_FileDialogDetailedView,
         &TPetListPage::EditRequested},
        {"TestButton", "&Test", "appointment-soon", QStyle::SP_MessageBoxInformation,
         &TPetListPage::TestRequested},
        {"NewButton", "&New", "document-new", QStyle::SP_FileIcon, &TPetListPage::NewRequested},
        {"OpenButton", "&Open", "document-open", QStyle::SP_DialogOpenButton,
         &TPetListPage::OpenRequested},
        {"SaveButton", "&Save", "document-save", QStyle::SP_DialogSaveButton,
         &TPetListPage::SaveRequested},
    };
    QWidget* previous = Grid_;
    for (const auto& b : buttons) {
        QPushButton* button =
            BitButton(this, b.Name, QString::fromLatin1(b.Text), b.ThemeIcon, b.Fallback);
        connect(button, &QPushButton::clicked, this, b.Command);
        QWidget::setTabOrder(previous, button);
        previous = button;
    }
}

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
    PetCountLabel_->setText(FromCp1252(totals.PetText));
    SizeToText(PetCountLabel_);
    ExtendedTotalLabel_->setText(FromCp1252(totals.ExtendedText));
    TaxTotalLabel_->setText(FromCp1252(totals.TaxText));
    GrandTotalLabel_->setText(FromCp1252(totals.GrandText));
}

int TPetListPage::CurrentRow() const {
    return Grid_->currentIndex().row();
}

void TPetListPage::SetCurrentRow(int row) {
    Grid_->setCurrentIndex(Model_->index(row, std::max(Grid_->currentIndex().column(), 0)));
}

void TPetListPage::ShowCellUnder(int x, int y) {
    const int lastRow = Model_->rowCount() - 1;
    const int headerHeight = Grid_->HasHeaderRow() ? Grid_->horizontalHeader()->height() : 0;
    int row = lastRow;
    if (Grid_->HasHeaderRow() && y < headerHeight) {
        row = HeaderRow;
    } else {
        int bottom = headerHeight;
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
    CellReadoutLabel_->setText(QStringLiteral("%1:%2").arg(column + 1).arg(row));
}

bool TPetListPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Grid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            emit AgeReportRequested();
        return false; // the grid still handles the key
    }
    if (event->type() == QEvent::MouseMove &&
        (watched == Grid_->viewport() || watched == Grid_->horizontalHeader()->viewport())) {
        const auto* move = static_cast<QMouseEvent*>(event);
        const QPoint client =
            static_cast<QWidget*>(watched)->mapTo(Grid_, move->position().toPoint()) -
            Grid_->contentsRect().topLeft();
        ShowCellUnder(client.x(), client.y());
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace furwatch
