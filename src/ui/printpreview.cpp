#include "ui/printpreview.h"

#include "core/error.h"
#include "ui/listprintpainter.h"
#include "ui/printmodule.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QStringList>

namespace furwatch {

namespace {

// The build tree has the module beside the program; an installed tree in its library
// folder as seen from the program's, so that a tree installed elsewhere uses its own.
QStringList ModuleCandidates() {
    const QString programDir = QCoreApplication::applicationDirPath();
    const QString file = QString::fromLatin1(PrintModuleFile);
    return {QDir(programDir).filePath(file),
            QDir(programDir).filePath(QStringLiteral(FURWATCH_PRINT_FOLDER "/") + file),
            QStringLiteral(FURWATCH_PRINT_DIR "/") + file};
}

TPrintPreviewEntry LoadEntry() {
    // Once loaded, the module stays for the rest of the run.
    static TPrintPreviewEntry entry = nullptr;
    if (entry)
        return entry;
    for (const QString& candidate : ModuleCandidates()) {
        auto* module = new QLibrary(candidate, QCoreApplication::instance());
        entry = reinterpret_cast<TPrintPreviewEntry>(module->resolve(PrintPreviewEntryName));
        if (entry)
            return entry;
        delete module;
    }
    throw Exception(std::string("Printing is not available: ") + PrintModuleFile +
                    " could not be loaded");
}

void Paint(QPagedPaintDevice& device, void* context) {
    PaintListPrintout(*static_cast<const TListPrintout*>(context), device);
}

} // namespace

void ShowPrintPreview(QWidget* parent, const TListPrintout& printout) {
    LoadEntry()(parent, Paint, const_cast<TListPrintout*>(&printout));
}

} // namespace furwatch
