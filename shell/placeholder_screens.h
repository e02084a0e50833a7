// The places that are not built yet.
#pragma once

// The screen of a place not built yet: a place picture after a screen
// transition, and the ninja saying that the place is not open, with his
// face and plate and a yes/no question.
void RunNotOpenScene();
// Tells the player the place is not open yet ("此处尚未开放。"), waits for a
// key or click, and sends him back to the title.
void ShowPlaceNotOpen();
