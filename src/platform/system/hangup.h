#pragma once

// A hang-up (a closed terminal, a logout) ends the game the way a request to
// terminate does: as a closed window, the play in progress kept. Where the
// hang-up is ignored already (nohup) it stays ignored.
void treatHangupAsTerminate();
