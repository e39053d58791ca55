#include "app/frmMain.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "app/program.h"
#include "app/vb_colour.h"
#include "core/fault_catalogue.h"
#include "wizard/symptom_catalogue.h"

namespace voltaris {
namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// "mnuOptCripR11WS" -> "mnuOptCripR11": the submenu of one device.
std::string DeviceMenuName(std::string_view item) {
    return std::string(item.substr(0, item.size() - 2));
}

// "Relay Contact" -> "mnuOptCripRelayContact".
std::string GroupMenuName(std::string_view group) {
    std::string name = "mnuOptCrip";
    for (char c : group)
        if (c != ' ') name.push_back(c);
    return name;
}

}  // namespace

frmMain::frmMain(Program& program) : QMainWindow(nullptr), program_(program) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Voltaris"));
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("frmMainClient"));
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setCentralWidget(central);

    BuildStatusBar();
    mdi_ = new QMdiArea(central);
    mdi_->setObjectName(QStringLiteral("mdiArea"));
    BuildPanels();
    column->addWidget(picInfo_);
    column->addWidget(mdi_, 1);
    column->addWidget(picMain_);
    column->addWidget(picSW_);

    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(100);

    BuildMenus();
}

void frmMain::BuildStatusBar() {
    picInfo_ = new QWidget;
    picInfo_->setObjectName(QStringLiteral("picInfo"));
    picInfo_->setFixedHeight(program_.PxY(375));
    picInfo_->setAutoFillBackground(true);
    QPalette pal = picInfo_->palette();
    pal.setColor(QPalette::Window, VbColour(0xC0C0C0));
    picInfo_->setPalette(pal);

    const int lefts[3] = {60, 4320, 8820};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(picInfo_);
        l->setObjectName(QStringLiteral("lbl(%1)").arg(i));
        QFont f = l->font();
        f.setBold(true);
        f.setPointSizeF(8.25);
        l->setFont(f);
        l->move(program_.Px(lefts[i]), program_.PxY(60));
        lbl_[i] = l;
    }
    QPalette blue = lbl_[0]->palette();
    blue.setColor(QPalette::WindowText, VbColour(0x800000));
    lbl_[0]->setPalette(blue);
    lbl_[2]->setPalette(blue);
    lbl_[1]->setAlignment(Qt::AlignCenter);
    SetCaption(0, QStringLiteral("Circuit Dormant"));
    SetCaption(1, QStringLiteral("Random Fault Generated"));
    lbl_[1]->hide();

    lst1_ = new QListWidget(picInfo_);
    lst1_->setObjectName(QStringLiteral("lst1"));
    lst1_->hide();
}

void frmMain::BuildPanels() {
    picMain_ = new QWidget;
    picMain_->setObjectName(QStringLiteral("picMain"));
    picMain_->setFixedHeight(program_.PxY(1600));

    picList_ = new QWidget(picMain_);
    picList_->setObjectName(QStringLiteral("picList"));

    // The logic text lies in front of the answer panel and covers it.
    txtLogic_ = new QPlainTextEdit(picMain_);
    txtLogic_->setObjectName(QStringLiteral("txtLogic"));
    txtLogic_->setReadOnly(true);
    txtLogic_->setFrameShape(QFrame::NoFrame);
    txtLogic_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette pal = txtLogic_->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    txtLogic_->setPalette(pal);
    txtLogic_->raise();

    picMain_->installEventFilter(this);

    picSW_ = new QWidget;
    picSW_->setObjectName(QStringLiteral("picSW"));
    picSW_->setFixedHeight(program_.PxY(1815));
    picSW_->hide();
}

QMenu* frmMain::AddMenu(QWidget* parent, const char* name, const QString& caption) {
    auto* m = new QMenu(caption, parent);
    m->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    if (auto* bar = qobject_cast<QMenuBar*>(parent))
        bar->addMenu(m);
    else
        qobject_cast<QMenu*>(parent)->addMenu(m);
    menus_[name] = m;
    items_[name] = m->menuAction();
    return m;
}

QAction* frmMain::AddItem(QMenu* menu, const char* name, const QString& caption,
                          const QKeySequence& shortcut) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) a->setShortcut(shortcut);
    items_[name] = a;
    return a;
}

QAction* frmMain::AddItem(QMenu* menu, const std::string& name, const QString& caption) {
    return AddItem(menu, name.c_str(), caption);
}

void frmMain::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));

    QMenu* open = AddMenu(bar, "mnuOpen", QStringLiteral("&Open"));
    AddItem(open, "mnuOpenES", QStringLiteral("Open Electrical Schematic"), QKeySequence(QStringLiteral("Ctrl+E")))->setVisible(false);
    AddItem(open, "mnuOpenHS", QStringLiteral("Open Hydraulic Schematic"), QKeySequence(QStringLiteral("Ctrl+Y")))->setVisible(false);
    AddItem(open, "mnuOpenTestee", QStringLiteral("Open Testee Results"), QKeySequence(QStringLiteral("Ctrl+O")));
    AddItem(open, "mnuOpenExit", QStringLiteral("E&xit"));

    QMenu* tools = AddMenu(bar, "mnuTools", QStringLiteral("&Tools"));
    tools->menuAction()->setVisible(false);
    AddItem(tools, "mnuToolsFrmPB", QStringLiteral("Show Pushbutton Station"));
    AddItem(tools, "mnuToolsFrmHC", QStringLiteral("Show Hydraulic Shifter"));
    AddItem(tools, "mnuToolsProbes", QStringLiteral("Check Voltage"));
    AddItem(tools, "mnuToolsAP", QStringLiteral("Check Current"));
    AddItem(tools, "mnuToolsPT", QStringLiteral("Check Pressure"));

    QMenu* options = AddMenu(bar, "mnuOptions", QStringLiteral("O&ptions"));
    AddItem(options, "mnuOptReadDesc", QStringLiteral("Read Entire &Circuit Logic and Description"));
    QMenu* cripple = AddMenu(options, "mnuOptCripple", QStringLiteral("Cripple a Device"));
    // One submenu per group and, below it, per device, in catalogue order.
    for (const FaultEntry& f : FaultCatalogue()) {
        const std::string groupName = GroupMenuName(f.menuGroup);
        QMenu* group = menu(groupName);
        if (!group) group = AddMenu(cripple, groupName.c_str(), Q(f.menuGroup));
        QMenu* parent = group;
        if (!f.menuDevice.empty()) {
            const std::string deviceName = DeviceMenuName(f.menuItem);
            parent = menu(deviceName);
            if (!parent) {
                if (f.menuDevice == kRelayContactSeparatorBefore) group->addSeparator();
                parent = AddMenu(group, deviceName.c_str(), Q(f.menuDevice));
            }
        }
        AddItem(parent, std::string(f.menuItem), Q(f.menuCaption));
    }
    AddItem(options, "mnuOptClearFaults", QStringLiteral("Clear Faults"));
    AddItem(options, "mnuOptResetShifter", QStringLiteral("Reset Shifter to Center Position"));
    AddItem(options, "mnuOptRepeatFault", QStringLiteral("Reset Shifter and Repeat Fault"), QKeySequence(QStringLiteral("Ctrl+R")));
    QMenu* speed = AddMenu(options, "mnuOptSpeed", QStringLiteral("Change Shifter Speed"));
    AddItem(speed, "mnuOptSpeedNormal", QStringLiteral("Make Shifter Normal Speed"), QKeySequence(QStringLiteral("Ctrl+N")));
    AddItem(speed, "mnuOptSpeedSlow", QStringLiteral("Make Shifter Slow"));
    AddItem(speed, "mnuOptSpeedVerySlow", QStringLiteral("Shifter Turtle Speed"), QKeySequence(QStringLiteral("Ctrl+T")));

    QMenu* sw = AddMenu(bar, "mnuSW", QStringLiteral("&Service Wizard"));
    QMenu* list = AddMenu(sw, "mnuSWFaultList", QStringLiteral("Select Symptom from List"));
    for (const SymptomSubmenu& sub : SymptomSubmenus())
        AddMenu(list, std::string(sub.menuItem).c_str(), Q(sub.caption));
    for (const SymptomEntry& e : SymptomCatalogue()) {
        QMenu* parent = list;
        for (const SymptomSubmenu& sub : SymptomSubmenus())
            if (sub.caption == e.submenu) parent = menu(std::string(sub.menuItem));
        AddItem(parent, std::string(e.menuItem), Q(e.caption));
    }

    QMenu* tm = AddMenu(bar, "mnuTM", QStringLiteral("T&est Master"));
    AddItem(tm, "mnuTMOptLogin", QStringLiteral("Test Master Options (Password Req'd)"));
    AddItem(tm, "mnuTMOptGenFault", QStringLiteral("Generate Random Fault"), QKeySequence(QStringLiteral("Ctrl+G")));
    AddItem(tm, "mnuTMOptShowFault", QStringLiteral("Hide Fault Condition"), QKeySequence(QStringLiteral("Ctrl+H")));
    AddItem(tm, "mnuTMOptEnableSW", QStringLiteral("Disable Service Wizard"), QKeySequence(QStringLiteral("Ctrl+S")));
    AddItem(tm, "mnuTMOptESNums", QStringLiteral("Show Wire Numbers"), QKeySequence(QStringLiteral("Ctrl+W")));
    AddItem(tm, "mnuTMOptList", QStringLiteral("Show Answer List"), QKeySequence(QStringLiteral("Ctrl+L")));
    AddItem(tm, "mnuTMPassword", QStringLiteral("Change &Password"));

    QMenu* help = AddMenu(bar, "mnuHelp", QStringLiteral("&Help"));
    AddItem(help, "mnuHelpContents", QStringLiteral("Contents"), QKeySequence(Qt::Key_F1));
    AddItem(help, "mnuHelpShortCuts", QStringLiteral("Menu Shortcuts"), QKeySequence(Qt::SHIFT | Qt::Key_F1));
    AddItem(help, "mnuHelpAbout", QStringLiteral("About"));
}

QAction* frmMain::item(const std::string& name) const {
    auto it = items_.find(name);
    return it == items_.end() ? nullptr : it->second;
}

QMenu* frmMain::menu(const std::string& name) const {
    auto it = menus_.find(name);
    return it == menus_.end() ? nullptr : it->second;
}

void frmMain::SetCaption(int labelIndex, const QString& caption) {
    QLabel* l = lbl_[labelIndex];
    l->setText(caption);
    l->adjustSize();
}

void frmMain::FitBottomPanel() {
    const QRect area(0, 0, picMain_->width(), picMain_->height());
    txtLogic_->setGeometry(area);
    picList_->setGeometry(area);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picMain_ && event->type() == QEvent::Resize) FitBottomPanel();
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    program_.MainResize();
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (program_.ShuttingDown()) {
        event->accept();
        return;
    }
    if (program_.QueryUnload()) {
        event->ignore();
        return;
    }
    // The shutdown closes every child window; this one closes last, when
    // the event returns.
    event->accept();
    program_.ShutDownProgram();
}

}  // namespace voltaris
