#pragma once
// The wallet items kept by DataManager: (property, store key, default,
// add operation, use operation, sends CheckRedPoint after a change).
// Every amount is a double under its literal key; the chests keep the old
// keys that do not follow their property names.

#define OSTREL_WALLET_ITEMS(X) OSTREL_WALLET_CURRENCIES(X) OSTREL_WALLET_MATERIALS(X)

// Coins and diamonds: a short spend opens a pop-up that offers more.
#define OSTREL_WALLET_CURRENCIES(X)             \
  X(Coin, "Coin", 1500, AddCoin, UseCoin, true) \
  X(Diamond, "Diamond", 100, AddDiamond, UseDiamond, false)

#define OSTREL_WALLET_MATERIALS(X)                                                            \
  X(EquipmentStone, "EquipmentStone", 0, AddEquipmentStone, UseEquipmentStone, false)         \
  X(EquipmentDrawing, "EquipmentDrawing", 0, AddEquipmentDrawing, UseEquipmentDrawing, false) \
  X(PetEgg, "PetEgg", 0, AddPetEgg, UsePetEgg, true)                                          \
  X(PetCookie, "PetCookie", 0, AddPetCookie, UsePetCookie, false)                             \
  X(PetStone, "PetStone", 0, AddPetStone, UsePetStone, false)                                 \
  X(N_BoxKey, "N_BoxKey", 0, AddN_BoxKey, UseN_BoxKey, true)                                  \
  X(S_BoxKey, "S_BoxKey", 0, AddS_BoxKey, UseS_BoxKey, true)                                  \
  X(SR_BoxKey, "SR_BoxKey", 0, AddSR_BoxKey, UseSR_BoxKey, true)                              \
  X(BronzeBox, "N_Box", 0, AddBronzeBox, UseBronzeBox, true)                                  \
  X(SilverBox, "R_Box", 0, AddSilverBox, UseSilverBox, true)                                  \
  X(GoldBox, "S_Box", 0, AddGoldBox, UseGoldBox, true)                                        \
  X(PetBox, "SR_Box", 0, AddPetBox, UsePetBox, true)                                          \
  X(DiamondBox, "SSR_Box", 0, AddDiamondBox, UseDiamondBox, true)                             \
  X(IronStone, "IronStone", 0, AddIronStoneBox, UseIronStoneBox, false)                       \
  X(ArtifactHammer, "ArtifactHammer", 0, AddArtifactHammer, UseArtifactHammer, false)         \
  X(MountHooves, "MountHooves", 0, AddMountHooves, UseMountHooves, false)
