#!/usr/bin/env bash
# Regenerates every generated file of the tree, in the order their inputs
# need: the id lists first (the others import them), the panel ids of the
# subsystems' panel lists, the per-family sources
# of the table loader and the data check, the tables (the skill catalogue
# reads the affix table), the skill catalogue, the table texts (they read the tables'
# rows), the figure data of the figures the tables name, the atlases (they
# collect the icon names of every table) and the asset names.
# --check writes nothing: each generator lists the committed files that
# differ from its output, and the exit code is 1 when any does.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

GENERATORS=(gen_ids gen_panel_ids gen_table_sources gen_tables gen_skill_data gen_texts gen_run_cards gen_skeletons gen_atlases
            gen_asset_names)

case "${1:-}" in
  "") check=() ;;
  --check) check=(--check) ;;
  *) echo "usage: tools/regen_all.sh [--check]" >&2; exit 2 ;;
esac

python="${PYTHON:-python3}"
failed=0
for g in "${GENERATORS[@]}"; do
  if ! "$python" "tools/$g.py" "${check[@]}"; then
    failed=1
    # Later generators read what earlier ones write: stop when writing.
    [ ${#check[@]} -eq 0 ] && { echo "regen_all: $g failed" >&2; exit 1; }
  fi
done
exit "$failed"
