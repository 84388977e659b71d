#include "flow/title_menu.h"

#include <string>
#include <vector>

#include "runtime/shell_state.h"
#include "ui/text.h"

int16_t gTitleMenuMode;
uint8_t gTitleMenuFlags[2];

void PrintStoppedChanges(int x, int y, int width, int lineStep, int maxLines) {
  const std::vector<std::string> lines = WrapToWidth(StoppedChangesFound(), width, maxLines);
  for (size_t i = 0; i < lines.size(); ++i)
    PrintAt(x, y + lineStep * static_cast<int>(i), "%s", lines[i].c_str());
}
