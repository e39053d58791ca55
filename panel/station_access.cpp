/*
 * Gives the station window and its picture accessible names, and lays a transparent child area
 * over each of the three button regions. A factory, installed once, presents each area as a button
 * to a screen reader. Each area's description joins the region's tooltip with its key from
 * StationKeys.
 */
#include "panel/station_access.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "app/picture_box.h"
#include "app/window_access.h"
#include "app/qt_text.h"
#include "panel/frmPB.h"
#include "panel/station.h"
#include "panel/station_keys.h"

namespace voltaris {
namespace {

QAccessibleInterface* ButtonAreaFactory(const QString& key, QObject* object) {
    // The factory answers only for StationButtonArea. For any other class it returns nullptr,
    // which leaves that class to the other factories.
    if (key != QLatin1String(StationButtonArea::staticMetaObject.className())) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Button);
}

const char* KeyName(StationButton b) {
    for (const StationKey& k : StationKeys())
        if (k.button == b) return k.name;
    return "";
}

}  // namespace

StationButtonArea::StationButtonArea(QWidget* picture) : QWidget(picture) {
    // This static local runs its lambda on the first construction only, so the factory is
    // installed once per process.
    static const bool installed = [] {
        QAccessible::installFactory(ButtonAreaFactory);
        return true;
    }();
    (void)installed;
    // Mouse events go through to picPB, so its event filter still handles presses.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void NameStation(frmPB& pb) {
    NameUncaptionedWindow(pb, QStringLiteral("Push-Button Station"),
                          QStringLiteral("The machine's operator station with its In, Stop and Out buttons"));
    PictureBox* picture = pb.picPB();
    picture->setAccessibleName(QStringLiteral("Push-button station"));
    picture->setAccessibleDescription(
        QStringLiteral("In, Stop and Out, top to bottom; hold F5, F6 or F7 to press one, or press it with the mouse"));
    for (const ButtonRegion& r : kButtonRegions) {
        auto* area = new StationButtonArea(picture);
        area->setObjectName(QStringLiteral("area%1").arg(QStr(ButtonName(r.button))));
        // Inside the region's bounds, which a press excludes.
        pb.PlaceTw(area, r.xLo + 15, r.yLo + 15, r.xHi - r.xLo - 30, r.yHi - r.yLo - 30);
        area->setAccessibleName(QStr(ButtonName(r.button)));
        area->setAccessibleDescription(
            QStringLiteral("%1; hold %2 to press it").arg(QStr(r.tooltip), QStr(KeyName(r.button))));
    }
}

}  // namespace voltaris
