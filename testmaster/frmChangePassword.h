#pragma once
// "Password Manager": the old password, the new one twice, Save and
// Cancel. A window of its own, beside the main window.

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace voltaris {

class PasswordCheck;
class Program;

class frmChangePassword : public QWidget {
    Q_OBJECT

public:
    explicit frmChangePassword(Program& program);
    ~frmChangePassword() override;
    void Load();

    QLineEdit* txt(int i) const { return txt_[static_cast<std::size_t>(i)]; }
    QPushButton* cmdSave() const { return cmdSave_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }
    // The old password being checked: the boxes, Save and Enter wait for
    // the answer; Cancel still closes.
    PasswordCheck& Check() const { return *check_; }
    bool CheckRunning() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void EnterIn(int box);

    Program& program_;
    std::array<QLabel*, 3> lblPassword_{};
    std::array<QLineEdit*, 3> txt_{};
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    bool unloaded_ = false;
    PasswordCheck* check_ = nullptr;
};

}  // namespace voltaris
