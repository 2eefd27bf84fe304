#pragma once
// The main window: the pet list with its grid and commands, the reminder options and the
// clock.

#include "core/datetime.h"
#include "core/datetimeform.h"
#include "core/pettable.h"
#include "ui/filedialogs.h"

#include <QWidget>

#include <functional>
#include <string>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTimer;

namespace furwatch {

class TBoxes;
class TEditForm;

class TForm1 : public QWidget {
    Q_OBJECT

public:
    /// Builds the window, starts Timer1 and runs FormCreate, which reads `settingsPath`
    /// ("pet.dat" of the start folder) and the list it names.
    TForm1(TBoxes& boxes, TClock& clock, const TDateTimeForm& form, std::string settingsPath,
           QWidget* parent = nullptr);
    ~TForm1() override;

    /// Pets, PetCount, Modified and Settings.
    TState State;
    /// The edit dialog, created by the program's entry after this window.
    TEditForm* EditForm = nullptr;

    // Notebook and pages.
    QTabWidget* TabbedNotebook1 = nullptr;
    QWidget* PetListPage = nullptr;
    QWidget* OptionsPage = nullptr;
    QWidget* BlankPage = nullptr;

    // "Pet List" page.
    QTableWidget* PDB = nullptr;
    QLabel* TotPetLabel = nullptr;
    QLabel* TotLabel1 = nullptr;
    QLabel* TotLabel2 = nullptr;
    QLabel* TotLabel3 = nullptr;
    QLabel* Xylabel = nullptr;
    QLabel* DateLabel = nullptr;
    QLabel* TimeLabel = nullptr;
    QFrame* Bevel1 = nullptr; ///< behind DateLabel
    QFrame* Bevel2 = nullptr; ///< behind TimeLabel
    QPushButton* AddButton = nullptr;
    QPushButton* EditButton = nullptr;
    QPushButton* TestButton = nullptr;
    QPushButton* NewButton = nullptr;
    QPushButton* OpenButton = nullptr;
    QPushButton* SaveButton = nullptr;

    // "Reminder Options" page.
    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QCheckBox* FWLoadingBox = nullptr;
    QCheckBox* DeadBox = nullptr;
    QCheckBox* TimeAlarmBox = nullptr;
    QCheckBox* BeforeBox = nullptr;
    QCheckBox* SameDayBox = nullptr;
    QCheckBox* AfterBox = nullptr;
    QLabel* BeforeLabel = nullptr;
    QLabel* AfterLabel = nullptr;
    QSpinBox* SpinBefore = nullptr;
    QSpinBox* SpinAfter = nullptr;

    // "Blank Page".
    QLabel* Label1 = nullptr;

    QTimer* Timer1 = nullptr;

    // Life cycle (petdb.cpp).
    void FormCreate();
    void FormClose();

    // Reminder test (petdb.cpp).
    void PTest();
    void TestButtonClick();

    // Grid and totals (petdb_grid.cpp).
    void SLUpdate();
    void PDBMouseMove(int x, int y);
    void PDBKeyDown(int key);
    /// The grid's current row: entry i is row i; row 0 is never an entry.
    int CurrentRow() const;
    void SetCurrentRow(int row);
    /// The text in column 6 (status) of a grid row.
    QString StatusCellText(int row) const;

    // Reminder options (petdb_options.cpp).
    /// Start-up's filling of the option controls from Settings.
    void SettingsToControls();
    /// Leaving the options page: the controls into Settings.
    void ControlsToSettings();
    void TabbedNotebook1Change(int newTab);

    // Clock and alarm (petdb_clock.cpp).
    void Timer1Timer();

    // Entry editing (petdb_edit.cpp).
    void AddButtonClick();
    void EditButtonClick();
    void Modulify(int i);

    // List file commands and title (petdb_files.cpp).
    void NewButtonClick();
    void OpenButtonClick();
    void SaveButtonClick();
    /// The close query: false keeps the window open.
    bool FormCloseQuery();
    void FormPaint();
    /// The session's end (commitDataRequest): asks the close query where the session lets
    /// the program ask; false refuses the end. `allowsInteraction` is asked only when there
    /// is something to ask.
    bool CommitSessionData(const std::function<bool()>& allowsInteraction);
    // The list file dialogs; each makes its Qt dialog only while it is shown.
    TListFileDialog ODlg{TListFileDialog::Open};
    TListFileDialog SDlg{TListFileDialog::Save};

    /// Runs an event handler with its failure shown in the error box.
    void Guarded(const std::function<void()>& handler);

    TBoxes& Boxes() { return Boxes_; }
    TClock& Clock() { return Clock_; }
    const TDateTimeForm& DateTimeForm() const { return Form_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPetListPage();
    void BuildOptionsPage();
    void BuildBlankPage();
    void SetUpGrid();        // petdb_grid.cpp
    void SetUpOptionsPage(); // petdb_options.cpp
    void SetUpClock();       // petdb_clock.cpp
    void SetUpFileCommands(); // petdb_files.cpp
    // List file commands (petdb_files.cpp).
    /// False when the save dialog was cancelled.
    bool SaveCommand();
    /// False when the command that asked ends here.
    bool AskToSave(const char* prompt);
    void SetTitle();
    /// The folder a file dialog showed last.
    QString DialogFolder_;
    /// A quit request is being handled.
    bool Quitting_ = false;
    // Per-area event filters, tried in turn by eventFilter; true when the event was eaten.
    bool GridEventFilter(QObject* watched, QEvent* event);    // petdb_grid.cpp
    bool OptionsEventFilter(QObject* watched, QEvent* event); // petdb_options.cpp
    TBoxes& Boxes_;
    TClock& Clock_;
    TDateTimeForm Form_;
    std::string SettingsPath_;
    int LastPage_ = 0; // the page shown before a change, for TabbedNotebook1Change
};

} // namespace furwatch
