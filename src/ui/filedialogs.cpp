/*
 * Runs a modal file dialog for opening or saving a list. The object keeps the last confirmed name
 * and offers it next time, while the caller keeps the folder, which is passed in and updated.
 */
#include "ui/filedialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace furwatch {

TListFileDialog::TListFileDialog(TKind kind)
    : Kind(kind), FileName(kind == Open ? QStringLiteral("*.pet") : QString()) {}

std::optional<QString> TListFileDialog::Execute(QWidget* parent, QString& folder) {
    QFileDialog dialog(
        parent, Kind == Open ? QStringLiteral("Open Pet List") : QStringLiteral("Save Pet List As"),
        folder, QStringLiteral("Furwatch files (*.pet)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // A name typed without a suffix gets this one: "cats" comes back as "cats.pet".
    dialog.setDefaultSuffix(QStringLiteral("pet"));
    if (Kind == Open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave); // asks before replacing a file
        dialog.setFileMode(QFileDialog::AnyFile);
    }
    // Only the name: a full path would take the dialog to that file's folder instead.
    if (!FileName.isEmpty())
        dialog.selectFile(QFileInfo(FileName).fileName());

    const bool confirmed = dialog.exec() == QDialog::Accepted;
    // Stored before the result is checked, so a cancelled dialog still updates the caller's folder
    // but leaves FileName as it was.
    folder = dialog.directory().absolutePath();
    const QStringList chosen = dialog.selectedFiles();
    if (!confirmed || chosen.isEmpty())
        return std::nullopt;
    FileName = chosen.constFirst();
    return FileName;
}

} // namespace furwatch
