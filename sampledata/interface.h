#pragma once

namespace sampledata {

class Output;

// "game data/graphics": mouse.shp, mbmuz.shp, pzbut.shp, menubut1..3.shp,
// actmenu.shp, Background.shp, hexmarchopen.shp, BIGLCD.SHP, BIGLCD2.SHP,
// BIGLCD3.shp, BIGLCD4.SHP, BATTLE.SHP, and the battle, preference and
// purchase screens' newbut.shp, pref.shp and batbut.shp.
void WriteInterfaceShapes(Output& out);

}  // namespace sampledata
