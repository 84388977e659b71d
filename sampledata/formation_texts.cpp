// Short descriptions of the common formations, the same words for every
// nation: what the formation is for and how it is best used.
#include "sampledata/formation_texts.h"

#include <cstdio>
#include <string>

#include "sampledata/oob.h"
#include "sampledata/output.h"

namespace sampledata {

namespace {

// Pairs a formation name, looked up in the order-of-battle data, with the one text written for it
// in every place that name resolves.
struct FormationText {
  const char* name;  // formation name in the order-of-battle files
  const char* text;
};

// Each text opens with an upper-case heading, has a blank line between paragraphs and ends with a
// newline.
const FormationText kTexts[] = {
    {"Battalion HQ",
     "BATTALION HEADQUARTERS\n\n"
     "The battalion headquarters commands the companies of the force. Its command section keeps the links "
     "to every company headquarters; a company out of touch with it rallies and resupplies more slowly.\n\n"
     "Keep the headquarters behind the line of contact, in cover and out of the enemy's sight. A "
     "headquarters that is destroyed leaves its companies without orders until a new commander takes "
     "over.\n\n"
     "The light vehicle of the section carries the commander between the companies. Move it by short "
     "bounds from one piece of cover to the next, and never lead an attack with it.\n\n"
     "The headquarters can call the support missions of the force: bombardments by the field and "
     "off-map batteries, and air strikes where the force has them. A mission called by a headquarters "
     "that sees its target arrives sooner and falls closer to it.\n"},
    {"Rifle Platoon",
     "RIFLE PLATOON\n\n"
     "Three rifle squads, a machine-gun team and the platoon headquarters. The platoon holds ground, "
     "clears woods and buildings and screens the tanks against enemy infantry.\n\n"
     "Dig in when the platoon defends, and keep the machine gun where it can sweep the approaches. In "
     "the attack, move one squad while the others cover it.\n"},
    {"Mech Platoon",
     "MECHANISED PLATOON\n\n"
     "A rifle platoon mounted in its own carriers. The carriers bring the squads forward quickly and "
     "under armour; dismount before the enemy's anti-tank weapons can reach them.\n"},
    {"Tank Platoon",
     "TANK PLATOON\n\n"
     "Four tanks under the platoon commander's vehicle. Tanks hit hard at long range and move fast over "
     "open ground, but need infantry near them in woods and towns.\n\n"
     "Fire from hull-down positions behind crests, and keep the thicker front armour towards the enemy.\n"},
};

}  // namespace

// Writes one copy of a text for each nation, each text and each era 0..3 in which the name
// resolves, so a name with a number in several eras is written several times with the same words.
void WriteFormationTexts(Output& out) {
  for (int nation : OobNations()) {
    for (const FormationText& t : kTexts) {
      for (int era = 0; era <= 3; ++era) {  // the three eras, then formations of all eras
        const int number = FormationNumber(t.name, era);
        // The number depends only on the name and the era, so a name with no number in an era is
        // skipped for every nation alike.
        if (number <= 0) continue;
        char path[64];
        // The precision pads each number to at least three digits: nation 5 and formation 12 give
        // "ft005012.txt".
        std::snprintf(path, sizeof path, "game data/text/ft%-.3d%-.3d.txt", nation, number);
        out.WriteText(path, t.text);
      }
    }
  }
}

}  // namespace sampledata
