/*
 * Renders the help window's pictures by building small scenes of real widgets and grabbing them as
 * pixmaps, then stretching each to the size its box asks for. A table gives each picture's tag and
 * design size, and Shot picks a builder by the same index; three of the indices are plain SVG
 * renders. Builders lay out controls in twips through Scene, and those showing a child window put
 * their client in a QMdiSubWindow inside a QMdiArea, so the frame and caption are drawn too. The
 * logo banner is rendered straight from its SVG.
 */
#include "help/help_pictures.h"

#include <QButtonGroup>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <memory>

#include "app/controls.h"
#include "app/picture_box.h"
#include "app/qt_text.h"
#include "app/shell_values.h"
#include "app/vb_colour.h"
#include "core/fault_catalogue.h"
#include "instruments/meter.h"
#include "wizard/symptom_scripts.h"
#include "wizard/wizard_panel.h"

namespace voltaris {
namespace {

// clang-format off
constexpr std::array<HelpPictureInfo, kHelpPictureCount> kPictures{{
    {"PB",          72,  152},
    {"HC",          267, 152},
    {"RedProbe",    32,  32},
    {"AP",          28,  70},
    {"PT",          18,  32},
    {"Meter",       149, 299},
    {"ES",          274, 402},
    {"HS",          338, 247},
    {"Answer List", 317, 358},
    {"SWA",         595, 119},
}};
// clang-format on

// Places controls of a scene in twips, as the windows place theirs.
struct Scene {
    // The scale is held by reference, so a Scene lasts only as long as the builder that made it.
    const TwipScale& tw;
    QWidget* root;

    // Each edge is converted on its own from twips to pixels.
    void Place(QWidget* w, double left, double top, double width, double height) const {
        w->setGeometry(tw.PxX(left), tw.PxY(top), tw.PxX(width), tw.PxY(height));
    }
    PictureBox* Picture(QWidget* parent, const char* svg, double left, double top, double width,
                        double height) const {
        auto* box = new PictureBox(parent, "picture");
        Place(box, left, top, width, height);
        // The SVG is drawn at the box's size after placement and at its device pixel ratio, so
        // placement must come first.
        box->SetPicture(voltaris::Picture::Drawing(QStr(svg), box->size(), box->devicePixelRatioF()));
        return box;
    }
    QLabel* Label(QWidget* parent, const QString& caption, double left, double top, double width = 0,
                  double height = 0) const {
        auto* l = new QLabel(caption, parent);
        // A width of 0, the default, means natural size: the label is sized to its text and only
        // moved.
        if (width > 0)
            Place(l, left, top, width, height);
        else {
            l->adjustSize();
            l->move(tw.PxX(left), tw.PxY(top));
        }
        return l;
    }
    QPushButton* Button(QWidget* parent, const QString& caption, double left, double top, double width,
                        double height) const {
        auto* b = new QPushButton(caption, parent);
        Place(b, left, top, width, height);
        return b;
    }
};

// Created without a parent; FramedShot or the builder's unique_ptr takes ownership.
QWidget* Client(QColor background) {
    auto* w = new QWidget;
    SetBackColour(w, background);
    return w;
}

QFont Font(const char* family, double points, bool bold = false) {
    QFont f(QStr(family));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Scaled in device pixels ignoring aspect ratio, then marked with the ratio so it paints at pixels
// in logical units: 100 x 50 at ratio 2 becomes 200 x 100 device pixels.
QPixmap Stretched(const QPixmap& shot, QSize pixels, qreal dpr) {
    QPixmap out = shot.scaled(pixels * dpr, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    out.setDevicePixelRatio(dpr);
    return out;
}

// A child window's frame around `client`, drawn by a client area of its own
// that never shows. A zero outer size fits the frame around the client.
QPixmap FramedShot(const TwipScale& tw, const QString& caption, QWidget* client, int outerWidth,
                   int outerHeight) {
    // At 15000 x 10000 twips the area has room for the frame at its fixed size.
    QMdiArea area;
    area.resize(tw.PxX(15000), tw.PxY(10000));
    auto* frame = new QMdiSubWindow;
    frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // A transparent icon keeps the title bar's icon blank.
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    frame->setWindowIcon(QIcon(blank));
    frame->setWindowTitle(caption);
    frame->setWidget(client);
    area.addSubWindow(frame);
    // Shown before sizing, so contentsMargins holds the frame's border when the zero case uses it.
    frame->show();
    // A given outer size is used as is; zero wraps the frame around the client's minimum size,
    // which only HydraulicShot asks for.
    if (outerWidth > 0)
        frame->setFixedSize(tw.PxX(outerWidth), tw.PxY(outerHeight));
    else
        frame->setFixedSize(client->minimumSize().grownBy(frame->contentsMargins()));
    return frame->grab();
}

QPixmap StationShot(const TwipScale& tw) {
    QWidget* client = Client(Qt::white);
    const Scene s{tw, client};
    QLabel* label = s.Label(client, QStringLiteral("PB Station"), 0, 0, 975, 225);
    label->setAlignment(Qt::AlignCenter);
    s.Picture(client, ":/pb.svg", 240, 240, 480, 1440);
    return FramedShot(tw, QString(), client, 1050, 2385);
}

QPixmap ShifterShot(const TwipScale& tw) {
    QWidget* client = Client(VbColour(0xC0C0C0));
    const Scene s{tw, client};
    s.Picture(client, ":/cyl_body.svg", 0, 360, 1950, 1200);
    PictureBox* gears = s.Picture(client, ":/gear_shaft.svg", 1950, 150, 1950, 570);
    gears->move(tw.PxX(0) + tw.PxX(1950), gears->y());
    // The pieces at the centre position.
    s.Picture(client, ":/rod.svg", 1170, 1170, 1725, 165);
    s.Picture(client, ":/coupling.svg", 2490, 720, 225, 300);
    s.Picture(client, ":/gear.svg", 2715, 585, 420, 585);
    QLabel* label = s.Label(client, QStringLiteral("Use the Push Button Control to shift the Gears"), 120,
                            1680, 3735, 255);
    label->setAlignment(Qt::AlignCenter);
    return FramedShot(tw, QStringLiteral("Gear Shifter"), client, 4000, 2385);
}

// The meter on the volts AC function, reading 120 V.
QPixmap MeterShot(const TwipScale& tw) {
    // The meter has no window frame, so the root itself is grabbed.
    std::unique_ptr<QWidget> root(Client(Qt::transparent));
    const Scene s{tw, root.get()};
    root->resize(tw.PxX(2250), tw.PxY(4500));
    PictureBox* meter = s.Picture(root.get(), ":/meter.svg", 0, 0, 2250, 4500);
    s.Picture(meter, DialPicture(kDialVoltsAC), 0, 1740, 2250, 1500);
    // The view decides which plugs and which unit show for the volts AC dial with the voltage
    // probes at 120.
    const DialView view = DialViewFor(kDialVoltsAC, Instrument::VoltageProbes, 120);
    s.Button(meter, QStringLiteral("-"), 120, 1500, 255, 255);
    s.Button(meter, QStringLiteral("+"), 1920, 1500, 255, 255);
    QPushButton* acdc = s.Button(meter, QStringLiteral("A/D"), 120, 3300, 345, 195);
    acdc->setFont(Font("Small Fonts", 5.25));
    QPalette red = acdc->palette();
    red.setColor(QPalette::Button, VbColour(0xFF));
    acdc->setPalette(red);
    acdc->setAutoFillBackground(true);
    const char* plugs[4] = {":/plug_amp.svg", ":/plug_mamp.svg", ":/plug_black.svg", ":/plug_red.svg"};
    // Parallel arrays: plug i is drawn at across[i] only when the view shows it.
    const bool shown[4] = {view.ampPlug, view.mAmpPlug, view.blackPlug, view.redPlug};
    const double across[4] = {90, 660, 1230, 1770};
    for (int i = 0; i < 4; ++i)
        if (shown[i]) s.Picture(meter, plugs[i], across[i], 3720, 360, 660);
    const auto readout = [&](const std::string& text, double points, double left, double top, double width,
                             double height) {
        QLabel* l = s.Label(meter, QStr(text), left, top, width, height);
        l->setFont(Font("Arial", points));
        l->setAlignment(Qt::AlignRight | Qt::AlignTop);
        SetTextColour(l, VbColour(0xFF));
    };
    // With no unit from the view, the readout shows VAC.
    readout(view.unit.value_or("VAC"), 9.75, 360, 600, 1620, 255);
    readout(FormatTwoDecimals(120), 20.25, 300, 840, 1680, 450);
    return root->grab();
}

QLabel* BoxedLabel(const Scene& s, QWidget* parent, const QString& caption, double left, double top,
                   double width, double height) {
    QLabel* l = s.Label(parent, caption, left, top, width, height);
    l->setFrameShape(QFrame::Box);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// The schematic with wire numbers as start-up leaves it: the voltage probes
// parked off every wire.
QPixmap ElectricalShot(const TwipScale& tw) {
    QWidget* client = Client(VbColour(0xC0C0C0));
    const Scene s{tw, client};
    s.Button(client, QStringLiteral("Check Voltage"), 0, 0, 1305, 255);
    BoxedLabel(s, client, QStringLiteral("Circuit Ready"), 1320, 0, 1425, 255);
    s.Button(client, QStringLiteral("Check Current"), 2760, 0, 1305, 255);
    PictureBox* drawing = s.Picture(client, ":/es_nums.svg", 0, 240, 4050, 5400);
    SetBackColour(drawing, Qt::white);
    const QFont small = Font("Small Fonts", 6);
    const int cylTops[4] = {1620, 2740, 3780, 4365};
    const char* cylCaptions[4] = {"CYLINDER IN", "CYLINDER OUT", "CYLINDER IN", "CYLINDER OUT"};
    for (int i = 0; i < 4; ++i) {
        QLabel* l = s.Label(drawing, QStr(cylCaptions[i]), 2940, cylTops[i], 1035, 150);
        l->setFont(small);
        SetBackColour(l, Qt::white);
    }
    // Labels at their natural size, placed by left only along the drawing's top.
    for (const auto& [caption, left] : {std::pair{"X2", 90}, std::pair{"X1-Common", 2520}}) {
        QLabel* l = s.Label(drawing, QStr(caption), left, 0);
        l->setFont(small);
        l->adjustSize();
    }
    QWidget* lamp = new QWidget(drawing);
    s.Place(lamp, 120, 5100, 180, 180);
    SetBackColour(lamp, VbColour(0xFF));
    s.Label(drawing, QStringLiteral("Invalid Test Zone"), 360, 5100);
    s.Picture(drawing, ":/probe_black.svg", 3150, 840, 480, 480);
    s.Picture(drawing, ":/probe_red.svg", 3150, 2000, 480, 480);
    return FramedShot(tw, QStringLiteral("Electrical Schematic"), client, 4110, 6100);
}

QPixmap HydraulicShot(const TwipScale& tw) {
    QWidget* client = Client(VbColour(0xC0C0C0));
    const Scene s{tw, client};
    s.Button(client, QStringLiteral("Check Pressure"), 960, 0, 1455, 255);
    BoxedLabel(s, client, QStringLiteral("Circuit Ready"), 2400, 0, 1425, 255);
    auto* box = new QWidget(client);
    s.Place(box, 150, 270, 4635, 2805);
    s.Picture(box, ":/hs_stop.svg", 0, 0, 4530, 2775);
    QWidget* lamp = new QWidget(box);
    s.Place(lamp, 120, 2520, 180, 180);
    SetBackColour(lamp, VbColour(0xFF));
    s.Label(box, QStringLiteral("Invalid Test Point"), 360, 2520);
    QLabel* pressure = s.Label(client, QStringLiteral("Normal System Pressure = 200 PSI"), 120, 3120, 4695, 255);
    pressure->setAlignment(Qt::AlignCenter);
    // This minimum is what FramedShot's zero size wraps the frame around.
    client->setMinimumSize(tw.PxX(4935), tw.PxY(3435));
    return FramedShot(tw, QStringLiteral("Hydraulic Schematic"), client, 0, 0);
}

// The 26 answers in two columns of 13, with the OK that submits one.
QPixmap AnswerListShot(const TwipScale& tw) {
    std::unique_ptr<QWidget> root(Client(VbColour(0xC0C0C0)));
    const Scene s{tw, root.get()};
    root->resize(tw.PxX(4755), tw.PxY(5370));
    QLabel* title = s.Label(root.get(), QStringLiteral("Click OK after selecting the Correct Answer"), 0, 60,
                            4755, 255);
    title->setFont(Font("MS Sans Serif", 8.25, true));
    title->setAlignment(Qt::AlignCenter);
    auto* group = new QButtonGroup(root.get());
    for (const FaultEntry& f : FaultCatalogue()) {
        // Fault numbers start at 1: 1 to 13 fill the left column and 14 to 26 the right, 330 twips
        // a row; number 15 gives i 14, left 2460, top 420 + 1 * 330 = 750.
        const int i = f.number - 1;
        auto* option = new QRadioButton(QStr(f.answerCaption), root.get());
        s.Place(option, i < 13 ? 180 : 2460, 420 + (i % 13) * 330, 2220, 300);
        group->addButton(option, i);
    }
    s.Button(root.get(), QStringLiteral("OK"), 1740, 4800, 1275, 375);
    return root->grab();
}

// The assistant asking for the current on wire 1 while In is pressed, the
// reading 300 typed in.
QPixmap WizardShot(const TwipScale& tw) {
    auto root = std::make_unique<QFrame>();
    root->setFrameShape(QFrame::Box);
    SetBackColour(root.get(), VbColour(0xC0C0C0));
    root->resize(tw.PxX(11760), tw.PxY(1815));
    WizardPanel panel(root.get(), tw);
    // If FindStep finds nothing, the captions are left as the panel set them.
    if (const ScriptStep* step = FindStep("NoIn", 1.0f)) {
        SetCaption(panel.lblProbe(), QStr(step->device));
        SetCaption(panel.lblProbe1(), QStr(step->place));
        SetCaption(panel.lblWire(), QStr(step->point));
        SetCaption(panel.lblPress(), QStr(step->action));
        SetCaption(panel.lblButton(), QStr(step->button));
    }
    panel.txtValue()->setText(QStringLiteral("300"));
    return root->grab();
}

// Indices follow the picture table; any other index gives a null pixmap.
QPixmap Shot(int index, QSize pixels, const TwipScale& tw) {
    switch (index) {
        case 0: return StationShot(tw);
        case 1: return ShifterShot(tw);
        case 2: return RenderPicture(QStringLiteral(":/probe_red.svg"), pixels);
        case 3: return RenderPicture(QStringLiteral(":/ap_closed.svg"), pixels);
        case 4: return RenderPicture(QStringLiteral(":/transducer.svg"), pixels);
        case 5: return MeterShot(tw);
        case 6: return ElectricalShot(tw);
        case 7: return HydraulicShot(tw);
        case 8: return AnswerListShot(tw);
        case 9: return WizardShot(tw);
        default: return {};
    }
}

}  // namespace

// at throws std::out_of_range for an index outside the table.
const HelpPictureInfo& HelpPictureAt(int index) { return kPictures.at(static_cast<std::size_t>(index)); }

QPixmap RenderHelpPicture(int index, QSize pixels, const TwipScale& scale, qreal devicePixelRatio) {
    const QPixmap shot = Shot(index, pixels, scale);
    // A null shot is returned unscaled.
    return shot.isNull() ? shot : Stretched(shot, pixels, devicePixelRatio);
}

QPixmap RenderLogoBanner(QSize pixels, qreal devicePixelRatio) {
    return RenderPicture(QStringLiteral(":/orvane_banner.svg"), pixels, devicePixelRatio);
}

}  // namespace voltaris
