#pragma once

namespace sampledata {

class Output;

// "game data/graphics": mouse.shp, mbmuz.shp, pzbut.shp, menubut1..3.shp,
// actmenu.shp, Background.shp, hexmarchopen.shp, BIGLCD.SHP, BIGLCD2.SHP,
// BIGLCD3.shp, BATTLE.SHP, and the battle and preference screens'
// newbut.shp and pref.shp.
void WriteInterfaceShapes(Output& out);

}  // namespace sampledata
