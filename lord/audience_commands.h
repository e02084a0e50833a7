// The operations of the audience's and the lord's command menus. Each
// returns 0 to keep the menu open, any other value to close it.
#pragma once

// The audience menu.
int GiveGift();
int NegotiateDiplomacy();
int RecruitLord();
int AskForAide();
int AskClanStrategy();
int AskForLeave();
int RestAtCastle();
int UseTreasury();
int TalkWithWife();

// The lord's menu.
int HoldCouncil();
int RunPersonnel();
int RenameHolding();
int RunTransport();
int MoveBase();
int IssuePolicyOrder();
