#include "ui/petdb.h"

#include "ui/qtext.h"

namespace furwatch {

void TForm1::SetUpFileCommands() {}
void TForm1::NewButtonClick() {}
void TForm1::OpenButtonClick() {}
void TForm1::SaveButtonClick() {}
bool TForm1::FormCloseQuery() { return true; }
void TForm1::FormPaint() {
    if (!isMinimized())
        setWindowTitle(QStringLiteral("Furwatch - ") + FromFileNameBytes(State.Settings.FileName));
}

} // namespace furwatch
