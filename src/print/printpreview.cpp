// The print module: the print preview, the only user of Qt's print support.

#include "ui/printmodule.h"

#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <type_traits>

extern "C" Q_DECL_EXPORT void furwatch_print_preview(QWidget* parent, furwatch::TPaintPages paint,
                                                     void* context) {
    QPrinter printer(QPrinter::HighResolution);
    // Eleven columns read best across the page.
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog dialog(&printer, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [paint, context](QPrinter* target) { paint(*target, context); });
    dialog.exec();
}

// The program resolves the entry as this type.
static_assert(std::is_same_v<decltype(&furwatch_print_preview), furwatch::TPrintPreviewEntry>);
