#include "ui/listfiledialog.h"

#include <QFileInfo>

namespace furwatch {

TListFileDialog::TListFileDialog(TKind kind)
    : Kind_(kind), FileName_(kind == TListFileRequest::Open ? QStringLiteral("*.pet") : QString()) {
}

std::optional<QString> TListFileDialog::Execute(TBoxes& boxes, QWidget* window, QString& folder) {
    // Only the name: a full path would take the dialog to that file's folder instead.
    const TListFileChoice choice = boxes.ChooseListFile(
        window, {.Kind = Kind_, .Folder = folder, .Name = QFileInfo(FileName_).fileName()});
    folder = choice.Folder;
    if (choice.Path)
        FileName_ = *choice.Path;
    return choice.Path;
}

} // namespace furwatch
