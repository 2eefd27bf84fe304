#include "ui/listfiledialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace furwatch {

TListFileDialog::TListFileDialog(TKind kind)
    : Kind_(kind), FileName_(kind == Open ? QStringLiteral("*.pet") : QString()) {}

std::optional<QString> TListFileDialog::Execute(QWidget* parent, QString& folder) {
    QFileDialog dialog(parent,
                       Kind_ == Open ? QStringLiteral("Open Pet List")
                                     : QStringLiteral("Save Pet List As"),
                       folder, QStringLiteral("Furwatch files (*.pet)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDefaultSuffix(QStringLiteral("pet"));
    if (Kind_ == Open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave); // asks before replacing a file
        dialog.setFileMode(QFileDialog::AnyFile);
    }
    // Only the name: a full path would take the dialog to that file's folder instead.
    if (!FileName_.isEmpty())
        dialog.selectFile(QFileInfo(FileName_).fileName());

    const bool confirmed = dialog.exec() == QDialog::Accepted;
    folder = dialog.directory().absolutePath();
    const QStringList chosen = dialog.selectedFiles();
    if (!confirmed || chosen.isEmpty())
        return std::nullopt;
    FileName_ = chosen.constFirst();
    return FileName_;
}

} // namespace furwatch
