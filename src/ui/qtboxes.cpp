#include "ui/qtboxes.h"

#include "ui/centre.h"
#include "ui/fonts.h"
#include "ui/lightpalette.h"
#include "ui/messagebox.h"
#include "ui/messagetext.h"
#include "ui/programicon.h"
#include "ui/qtext.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <optional>
#include <set>
#include <utility>

namespace furwatch {

namespace {

QScreen* TargetScreen() {
    QWidget* active = QApplication::activeWindow();
    QScreen* screen = active ? active->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

// A box without an owner is placed by the window manager as the whole program's, which may
// put it behind the always-on-top edit dialog that asked for it; the window active when it
// opens owns it. Qt keeps an owner's font and palette out of its boxes.
QWidget* BoxOwner() {
    return QApplication::activeWindow();
}

// The width of a title bar that holds the box's caption and the window's buttons.
int CaptionWidth(const QWidget& box) {
    return box.fontMetrics().horizontalAdvance(box.windowTitle()) + 160;
}

// A message box is only as wide as its text, which for a short message leaves too little
// title bar to read the caption; widen it to hold the caption and the window's buttons.
void KeepCaptionReadable(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const int width = CaptionWidth(box);
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// Eats the keys meant for `box` until `until`, and after it the repeats and the release of
// a key first pressed before then: a key held down while the box opened closes nothing.
class TKeyGuard final : public QObject {
public:
    TKeyGuard(const QWidget& box, TQtBoxes::TSteadyClock now)
        : Box_(box), Now_(std::move(now)), Until_(Now_() + TQtBoxes::KeyGuard) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~TKeyGuard() override { QCoreApplication::instance()->removeEventFilter(this); }
    TKeyGuard(const TKeyGuard&) = delete;
    TKeyGuard& operator=(const TKeyGuard&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress &&
            type != QEvent::KeyRelease)
            return false;
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != &Box_)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool early = Now_() < Until_;
        const bool held = Held_.contains(key->key());
        if (type == QEvent::KeyRelease && !key->isAutoRepeat())
            Held_.erase(key->key());
        else if (early)
            Held_.insert(key->key());
        if (!early && !held)
            return false;
        // An accepted override keeps the key from the box's shortcuts ("&OK" is Alt+O).
        event->accept();
        return true;
    }

private:
    const QWidget& Box_;
    TQtBoxes::TSteadyClock Now_;
    std::chrono::steady_clock::time_point Until_;
    std::set<int> Held_;
};

} // namespace

TQtBoxes::TQtBoxes() : TQtBoxes([] { return std::chrono::steady_clock::now(); }) {}

TQtBoxes::TQtBoxes(TSteadyClock now) : Now_(std::move(now)) {}

void TQtBoxes::ShowMessage(const QString& text, TOpening opening) {
    TMessageBox box(text, BoxOwner());
    UseLightPalette(box);
    box.setWindowTitle(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    box.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    box.setModal(true);

    // QMessageBox caps its width well below this; the text wraps at half the screen's
    // whole width, panels included.
    const QScreen* screen = TargetScreen();
    const int wrapWidth = screen ? screen->geometry().width() / 2 : 400;
    auto* label = new TMessageText(text, SansFont(11, true), wrapWidth, &box);
    label->setObjectName(QStringLiteral("MessageText"));

    auto* ok = new QPushButton(QStringLiteral("&OK"), &box);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);

    auto* layout = new QVBoxLayout(&box);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(label);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    // As wide as the error box and the prompt at the least, so the caption is never cut.
    layout->addItem(
        new QSpacerItem(CaptionWidth(box), 0, QSizePolicy::Minimum, QSizePolicy::Minimum));
    box.adjustSize();
    CentreOnScreen(box, TargetScreen());
    std::optional<TKeyGuard> guard;
    if (opening == TOpening::Unasked)
        guard.emplace(box, Now_);
    box.exec(); // Esc rejects, Enter presses OK: both only close the box
}

void TQtBoxes::ShowError(const QString& message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Furwatch"), message + u'.',
                    QMessageBox::Ok, BoxOwner());
    UseLightPalette(box);
    box.setTextFormat(Qt::PlainText);
    box.setAccessibleDescription(box.text());
    KeepCaptionReadable(box);
    box.exec();
}

namespace {

// The warning prompt; without Cancel, No takes its place for Esc and closing.
TAnswer AskWarningBox(const QString& text, bool withCancel, bool noIsDefault = false) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::NoButton,
                    BoxOwner());
    UseLightPalette(box);
    box.setTextFormat(Qt::PlainText);
    box.setAccessibleDescription(text);
    // One role for all buttons keeps them in this order whatever the style's button layout.
    QStyle* style = box.style();
    QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::ActionRole);
    yes->setIcon(style->standardIcon(QStyle::SP_DialogYesButton));
    QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::ActionRole);
    no->setIcon(style->standardIcon(QStyle::SP_DialogNoButton));
    QPushButton* cancel = nullptr;
    if (withCancel) {
        cancel = box.addButton(QStringLiteral("&Cancel"), QMessageBox::ActionRole);
        cancel->setIcon(style->standardIcon(QStyle::SP_DialogCancelButton));
    }
    box.setDefaultButton(noIsDefault ? no : yes);
    box.setEscapeButton(withCancel ? cancel : no);
    KeepCaptionReadable(box);
    box.exec();
    if (box.clickedButton() == yes)
        return TAnswer::Yes;
    if (box.clickedButton() == no || !withCancel)
        return TAnswer::No;
    return TAnswer::Cancel;
}

} // namespace

TAnswer TQtBoxes::AskWarning(const QString& text) {
    return AskWarningBox(text, true);
}

TAnswer TQtBoxes::AskWarningYesNo(const QString& text) {
    return AskWarningBox(text, false);
}

TAnswer TQtBoxes::AskWarningDefaultNo(const QString& text) {
    return AskWarningBox(text, false, true);
}

std::optional<QString> TQtBoxes::AskText(const QString& title, const QString& label,
                                         const QString& start) {
    QInputDialog dialog(BoxOwner());
    UseLightPalette(dialog);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(start);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

void TQtBoxes::ShowAbout(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, BoxOwner());
    UseLightPalette(box);
    box.setTextFormat(Qt::PlainText);
    box.setAccessibleDescription(text);
    box.setIconPixmap(ProgramIcon().pixmap(48, 48));
    // The picture is named too, should the program have none and it show as an empty label.
    if (auto* icon = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
        icon->setAccessibleName(QStringLiteral("Program icon"));
    KeepCaptionReadable(box);
    box.exec();
}

TListFileChoice TQtBoxes::ChooseListFile(QWidget* window, const TListFileRequest& request) {
    const bool open =
        request.Kind == TListFileRequest::Open || request.Kind == TListFileRequest::CsvImport;
    const bool csv =
        request.Kind == TListFileRequest::CsvImport || request.Kind == TListFileRequest::CsvExport;
    QString title;
    switch (request.Kind) {
    case TListFileRequest::Open:
        title = QStringLiteral("Open Pet List");
        break;
    case TListFileRequest::Save:
        title = QStringLiteral("Save Pet List As");
        break;
    case TListFileRequest::CsvImport:
        title = QStringLiteral("Import from CSV");
        break;
    case TListFileRequest::CsvExport:
        title = QStringLiteral("Export to CSV");
        break;
    }
    QFileDialog dialog(window, title, request.Folder,
                       csv ? QStringLiteral("CSV files (*.csv)")
                           : QStringLiteral("Furwatch files (*.pet)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDefaultSuffix(csv ? QStringLiteral("csv") : QStringLiteral("pet"));
    if (open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave); // asks before replacing a file
        dialog.setFileMode(QFileDialog::AnyFile);
    }
    if (!request.Name.isEmpty())
        dialog.selectFile(request.Name);

    const bool confirmed = dialog.exec() == QDialog::Accepted;
    TListFileChoice choice{.Path = std::nullopt, .Folder = dialog.directory().absolutePath()};
    const QStringList chosen = dialog.selectedFiles();
    if (confirmed && !chosen.isEmpty())
        choice.Path = chosen.constFirst();
    return choice;
}

} // namespace furwatch
