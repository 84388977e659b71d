#pragma once

namespace sampledata {

class Output;

// The picture number that shows the subject of an icon number.
int UnitPictureNumber(int iconNumber);
// "game data/pictures/pm%05d.lbm" for every icon kind and colour scheme.
void WriteUnitPictures(Output& out);

}  // namespace sampledata
