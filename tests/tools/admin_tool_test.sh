#!/bin/bash
# The companion tool on real working directories: bad input
# gets a one-line message and a non-zero exit, never a crash.
set -u
admin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

source "$(dirname "$0")/toolchecks.sh" || exit 1

# The administrator's password verifies against the book's stored hash.
login() {  # login <dir> <logname> <password>: exit 0 when the password is right
    "$admin" sql "$1" "select pwd from aczqx where logname = '$2'" | tail -n 1 | {
        read -r stored
        python3 -c '
import base64, hashlib, sys
scheme, rounds, salt, digest = sys.argv[1].split("$")
made = hashlib.pbkdf2_hmac("sha256", sys.argv[2].encode(), base64.b64decode(salt), int(rounds))
sys.exit(0 if made == base64.b64decode(digest) else 1)' "$stored" "$3"
    }
}
expect 2 "用法" "$admin"
expect 2 "用法" "$admin" init "$work/a" --admin-password pw
[[ -e "$work/a" ]] && { echo "FAIL: init took a password from the command line"; failures=$((failures + 1)); }
expect 0 "已建立数据库" with $'pw\n' "$admin" init "$work/new/place"
[[ -f "$work/new/place/DATA/DbVexa.mdb" ]] || { echo "FAIL: init did not make the missing directories"; failures=$((failures + 1)); }
login "$work/new/place" admin pw || { echo "FAIL: init did not keep the password read"; failures=$((failures + 1)); }
expect 2 "口令不能为空" with $'\n' "$admin" init "$work"
expect 2 "口令不能为空" with $'  \n' "$admin" init "$work"
expect 2 "没有读到口令" with "" "$admin" init "$work"
expect 2 "口令不能超过 12 个字符!" with $'1234567890123\n' "$admin" init "$work"
[[ -e "$work/DATA" ]] && { echo "FAIL: a refused init left $(ls "$work/DATA")"; failures=$((failures + 1)); }
expect 0 "已建立数据库" with $'pw 12345678\r\n' "$admin" init "$work"
login "$work" admin "pw 12345678" || { echo "FAIL: init kept more or less than the line read"; failures=$((failures + 1)); }
for t in repsprkd repspxsd repskd repfkd reporder repbgzm repxslsz; do
    [[ -f "$work/reports/$t.frf" ]] || { echo "FAIL: init did not copy reports/$t.frf"; failures=$((failures + 1)); }
done
expect 2 "数据库已经存在" with $'pw\n' "$admin" init "$work"
expect 0 "admin" "$admin" sql "$work" "select logname from aczqx"
expect 0 "1 行受影响" "$admin" sql "$work" "insert into asplb (bm, mc) values (\"01\", \"鞋\")"
expect 2 "UNIQUE" "$admin" sql "$work" "insert into asplb (bm, mc) values ('01', 'x')"
expect 2 "syntax" "$admin" sql "$work" "selec nothing"
# One statement per call: a second one is refused, not dropped; nothing of the
# text runs then, and the key pragmas (which SQLCipher carries out while
# preparing) never reach the book.
expect 2 "一次只能执行一条SQL语句" "$admin" sql "$work" "insert into asplb (bm, mc) values ('02', 'a'); delete from asplb"
expect 0 "鞋" "$admin" sql "$work" "select mc from asplb where bm = '01'"
expect 0 $'n\n0' "$admin" sql "$work" "select count(*) as n from asplb where bm = '02';"
for text in "select 1;;select 2" "select 1; pragma rekey = 'x'" "select 1; selec nothing"; do
    expect 2 "一次只能执行一条SQL语句" "$admin" sql "$work" "$text"
done
for text in "select 1 ;  -- done" "select 1, ';'; /* note */ ;" "select 1"; do
    expect 0 "1" "$admin" sql "$work" "$text"
done
# The key pragmas in every spelling the engine reads, and attaching a file.
for text in "pragma rekey = 'x'" "PRAGMA  ReKey='x'" "pragma main.\"key\" = 'x'" "/* c */ pragma hexrekey = '00'" \
    "pragma \"rekey\"='zz'" "pragma [rekey]='zz'" "pragma \`rekey\`='zz'" "pragma/**/rekey='zz'" \
    "attach database 'x.db' as x key ''" "pragma kdf_iter = 1" "pragma [rekey_cipher]='aes-128-cbc'"; do
    expect 2 "所有操作员都将无法再打开系统数据库" "$admin" sql "$work" "$text"
done
expect 2 "事务由系统自行处理" "$admin" sql "$work" "begin immediate"
expect 2 "此语句会更改数据库的设置" "$admin" sql "$work" "pragma journal_mode = wal"
expect 0 "cid" "$admin" sql "$work" "pragma table_info(asplb)"
for text in "" "   " "-- nothing" ";"; do
    expect 2 "没有要执行的 SQL 语句" "$admin" sql "$work" "$text"
done
expect 0 "admin" "$admin" sql "$work" "select logname from aczqx"
# Jet's operators and functions give what Jet gave, through the tool as
# through the console (the table is shared with the console's test).
while IFS=$'\t' read -r query expected; do
    [[ -z "$query" || "$query" == \#* ]] && continue
    [[ "$query" == select\ * ]] || query="select $query as v"
    [[ "$expected" == Null ]] && expected=""
    got=$("$admin" sql "$work" "$query" 2>&1 | sed -n 2p)
    if [[ "$got" != "$expected" ]]; then
        echo "FAIL: $query -> '$got' (Jet gives '$expected')"
        failures=$((failures + 1))
    fi
done < "$(dirname "$0")/../database/jet_table.tsv"
expect 2 "没有这个操作员" with $'pw2\n' "$admin" passwd "$work" nobody
expect 2 "用法" "$admin" passwd "$work" admin pw2
expect 2 "口令不能超过 12 个字符!" with $'abcdefghijklm\n' "$admin" passwd "$work" admin
expect 2 "口令不能为空" with $'\n' "$admin" passwd "$work" admin
login "$work" admin "pw 12345678" || { echo "FAIL: a refused passwd changed the password"; failures=$((failures + 1)); }
expect 0 "口令已更改" with $'abcdefghijkl\nignored\n' "$admin" passwd "$work" ADMIN
login "$work" admin abcdefghijkl || { echo "FAIL: passwd did not keep the first line read"; failures=$((failures + 1)); }
# At a terminal the password is asked for twice, without echo: each answer
# is typed once its question shows, and the screen must not show it.
tty="$work/tty.log"
terminal() {  # terminal <first answer> <second answer> <command...>: the screen into $tty
    local answers=("$1" "$2")
    shift 2
    : >"$tty"
    {
        for asked in 1 2; do
            for _ in $(seq 300); do
                (($(grep -o "新口令: " "$tty" | wc -l) >= asked)) && break
                sleep 0.1
            done
            printf '%s\n' "${answers[asked - 1]}"
        done
        for _ in $(seq 300); do grep -q "口令已更改\|口令不一致" "$tty" && break; sleep 0.1; done
    } | script -qefc "$(printf '%q ' "$@")" "$tty" >/dev/null 2>&1
}
terminal secret1 secret2 "$admin" passwd "$work" admin
grep -q "两次输入的口令不一致" "$tty" && ! grep -q secret "$tty" ||
    { echo "FAIL: passwd at a terminal, two answers: $(cat "$tty")"; failures=$((failures + 1)); }
terminal secret1 secret1 "$admin" passwd "$work" admin
grep -q "口令已更改" "$tty" && ! grep -q secret "$tty" && login "$work" admin secret1 ||
    { echo "FAIL: passwd at a terminal: $(cat "$tty")"; failures=$((failures + 1)); }
expect 0 "口令:" "$admin" demo "$work/demo"
expect 0 "8" "$admin" sql "$work/demo" "select sly from system"
expect 0 "XZ001" "$admin" sql "$work/demo" "select spbm from aspkm where spbm = 'xz001'"
expect 2 "数据库已经存在" "$admin" demo "$work/demo"
expect 0 "帐套一致，未发现问题" "$admin" audit "$work/demo"

# Posting a saved stock-in document of the demo book, and the refusals, which change nothing.
d="$work/demo"
"$admin" sql "$d" "insert into ASPRKD (DJHM, RQ, KHBM, Je, NOTE, BZW) values ('000000001', #2004-03-15#, 'G001', 0, 'n', '1')" >/dev/null
"$admin" sql "$d" "insert into ASPRKD (DJHM, RQ, KHBM, Je, NOTE, BZW) values ('000000002', #2004-03-15#, 'G001', 0, 'n', '1')" >/dev/null
"$admin" sql "$d" "insert into ASPRKD (DJHM, RQ, KHBM, Je, NOTE, BZW) values ('000000003', #2004-03-15#, 'G009', 0, 'n', '1')" >/dev/null
for n in 000000001 000000003; do
    "$admin" sql "$d" "insert into asprkdd (DJHM, FLBH, Spbm, BzLx, SL, DJ, JBSL, JBDJ, JE, slA) values ('$n', 1, 'XZ001', 12, 1, 10, 12, 10, 120, 12)" >/dev/null
done
expect 2 "用法" "$admin" post "$d" rkd
expect 2 "不认识的单据类别" "$admin" post "$d" xyz 1
expect 2 "无效的单据,不能记帐！" "$admin" post "$d" rkd 2
expect 2 "供应商 G009" "$admin" post "$d" rkd 3
expect 2 "单据 000000009 不存在!" "$admin" post "$d" rkd 9
expect 0 "0" "$admin" sql "$d" "select count(*) from ASPMXZM"
expect 0 "已记帐" "$admin" post "$d" rkd 1 --operator 李会计
expect 0 $'12\t李会计' "$admin" sql "$d" "select a.Kcsl, h.RYJZ from ASPKM a, ASPRKD h where a.Spbm = 'XZ001' and h.DJHM = '000000001'"
expect 2 "单据已经记帐!" "$admin" post "$d" rkd 000000001
expect 0 "1" "$admin" sql "$d" "select count(*) from ASPMXZM"

# A stock-out document of the same book: a walk-in cash sale, and one to a customer who is gone.
"$admin" sql "$d" "insert into ASPCKD (DJHM, RQ, KHBM, KHMC, SKFS, Je, NOTE, BZW) values ('000000001', #2004-03-16#, '0000', '王先生', '现金', 0, 'n', '1')" >/dev/null
"$admin" sql "$d" "insert into ASPCKD (DJHM, RQ, KHBM, KHMC, SKFS, Je, NOTE, BZW) values ('000000002', #2004-03-16#, 'K009', 'x', '记帐', 0, 'n', '1')" >/dev/null
for n in 000000001 000000002; do
    "$admin" sql "$d" "insert into ASPCKDD (DJHM, FLBH, Spbm, BzLx, SL, DJ, JBSL, JBDJ, JE, slA) values ('$n', 1, 'XZ001', 1, 2, 398, 2, 398, 796, 2)" >/dev/null
done
expect 2 "客户 K009" "$admin" post "$d" ckd 2
expect 0 "已记帐" "$admin" post "$d" ckd 1
expect 0 $'10\t796\t王先生' "$admin" sql "$d" "select a.Kcsl, m.bydf, s.khmc from ASPKM a, ABMK m, AXSLSZ s where a.Spbm = 'XZ001' and m.Bm = '0000'"
expect 2 "单据已经记帐!" "$admin" post "$d" ckd 1
# Receipts and payments: a zero amount is refused and changes nothing.
"$admin" sql "$d" "insert into ASKD (Djhm, RQ, Dwbh, Je, NOTE, BZW) values ('000000001', #2004-03-15#, 'K001', 0, 'n', '1')" >/dev/null
"$admin" sql "$d" "insert into ASKD (Djhm, RQ, Dwbh, Je, NOTE, BZW) values ('000000002', #2004-03-15#, 'K001', 300, 'n', '1')" >/dev/null
"$admin" sql "$d" "insert into AFKD (Djhm, RQ, Dwbh, Je, NOTE, BZW) values ('000000001', #2004-03-15#, 'G001', 1000, 'n', '1')" >/dev/null
expect 2 "金额不能为零" "$admin" post "$d" skd 1
expect 0 "1" "$admin" sql "$d" "select BZW from ASKD where Djhm = '000000001'"
expect 0 "已记帐" "$admin" post "$d" skd 2 --operator 李会计
expect 0 $'-300\t回收欠帐' "$admin" sql "$d" "select k.jyje, l.jsfs from ABMK k, ABMLSZ l where k.Bm = 'K001' and l.Dwbh = 'K001'"
expect 0 "已记帐" "$admin" post "$d" fkd 1
expect 0 "1000" "$admin" sql "$d" "select Dfje from AGYMXZ where Djhm = '000000001' and Dfje > 0"

# The audit of that book: the documents were put in behind the counters' back
# and one names a supplier who is gone (exit 1); a book that cannot be read exits 2.
expect 1 "计数器 Ykrkdh: 应不小于 3(入库单 000000003)，实为 0" "$admin" audit "$d"
expect 1 "入库单 000000003: 供应商 G009 不存在" "$admin" audit "$d"
expect 2 "用法" "$admin" audit
expect 2 "找不到数据库文件" "$admin" audit "$work/nowhere"
mkdir -p "$work/broken/DATA" && echo "not a book" > "$work/broken/DATA/DbVexa.mdb"
expect 2 "" "$admin" audit "$work/broken"
# The period routines: refusals print the routine's lines and exit 2 with the
# book unchanged; a failure exits 1, also unchanged; done is exit 0.
book="$work/period"
expect 0 "口令:" "$admin" demo "$book"
expect 2 "缺少 --date" "$admin" month-end "$book"
expect 2 "日期无效" "$admin" month-end "$book" --date 2004-13-01
expect 2 "不认识的参数: --overwrite" "$admin" month-end "$book" --date 2004-03-31 --overwrite
expect 2 "缺少工作目录" "$admin" tidy
expect 0 "1 行受影响" "$admin" sql "$book" "insert into askd (djhm, bzw) values ('000000001', '1')"
expect 2 $'还有未记帐的收款单,\n现在不能进行月末数据处理!' "$admin" month-end "$book" --date 2004-03-31
expect 0 "1 行受影响" "$admin" sql "$book" "update askd set bzw = '3'"
expect 2 "没有进行月末数据处理,,不能进行月初数据处理!" "$admin" month-start "$book" --date 2004-03-31
expect 0 "系统月末数据处理完毕！" "$admin" month-end "$book" --date 2004-03-31
[[ -f "$book/DATA/DB200403.MDB" ]] || { echo "FAIL: month-end wrote no DB200403.MDB"; failures=$((failures + 1)); }
copied=$(sqlcipher "$book/DATA/DB200403.MDB" "pragma key = '735'; pragma cipher_page_size = 4096; select count(*) from askd; select count(*) from abmmxz where zyxx = '本月合计';" 2>&1)
[[ "$copied" == *$'1\n'* ]] || { echo "FAIL: the backup does not open with the key or lacks the month: $copied"; failures=$((failures + 1)); }
expect 2 "现在不是开工状态,不能进行月末数据处理!" "$admin" month-end "$book" --date 2004-03-31
# The closed month takes no more documents nor postings, whoever asks; the book stays as it was.
examples=$(cd "$(dirname "$0")/../../examples" && pwd)
closed="月末处理后还没有开工，不能进行日常业务处理！"
expect 2 "$closed" "$admin" import "$book" rkd "$examples/rkd.csv" --post
expect 0 $'n\n0' "$admin" sql "$book" "select count(*) as n from asprkd"
expect 2 "$closed" "$admin" post "$book" skd 1
expect 0 "已导入供应商 2 家" "$admin" import "$book" suppliers "$examples/suppliers.csv"
expect 2 "一旦开工则不能再进行月初数据里." "$admin" start-work "$book"
expect 0 $'operation\n进行系统月初开工' "$admin" sql "$book" "select operation from agzrz where logname = 'tool'"
# A failure part-way: nothing changed, the state stays for a second try.
expect 0 "0 行受影响" "$admin" sql "$book" "create trigger broken before update on agys begin select raise(abort, 'disk trouble'); end"
expect 1 "系统月初（年初）数据处理未能完成!" "$admin" month-start "$book" --date 2004-03-31 --clear-documents
expect 0 $'Sys2\n2' "$admin" sql "$book" "select Sys2 from system"
expect 0 $'n\n1' "$admin" sql "$book" "select count(*) as n from askd"
expect 0 "0 行受影响" "$admin" sql "$book" "drop trigger broken"
expect 0 "系统月初（年初）数据处理完毕!" "$admin" month-start "$book" --date 2004-03-31
expect 0 $'n\n1' "$admin" sql "$book" "select count(*) as n from askd"
expect 2 "$closed" "$admin" post "$book" skd 1
expect 0 "开工成功!" "$admin" start-work "$book"
expect 2 "现在已经是开工状态!" "$admin" start-work "$book"
before=$(md5sum < "$book/DATA/DB200403.MDB")
expect 0 "没有覆盖" "$admin" month-end "$book" --date 2004-03-31
[[ "$(md5sum < "$book/DATA/DB200403.MDB")" == "$before" ]] || { echo "FAIL: the older backup was replaced"; failures=$((failures + 1)); }
expect 0 "开工成功!" "$admin" start-work "$book" --yes
expect 0 "数据库备份" "$admin" month-end "$book" --date 2004-03-31 --overwrite-backup
[[ "$(md5sum < "$book/DATA/DB200403.MDB")" != "$before" ]] || { echo "FAIL: --overwrite-backup kept the older backup"; failures=$((failures + 1)); }
expect 0 "系统帐簿初始化完毕!" "$admin" ledgers "$book" --date 2004-04-01 --goods --suppliers
expect 0 $'n\n0' "$admin" sql "$book" "select count(*) as n from aspmxzm where zyxx <> '上期结转'"
# March was closed three times: its summary rows are there once.
expect 0 $'n\n4' "$admin" sql "$book" "select count(*) as n from abmmxz where zyxx = '本月合计'"
expect 0 "系统数据整理完毕!" "$admin" tidy "$book"

# Import: the example files go into a demo book by the windows' rules and
# leave it consistent; a refused row names its line and column and nothing of
# the file is written (exit 2); a failure of the book exits 1, also unchanged.
book="$work/import"
expect 0 "口令:" "$admin" demo "$book"
expect 0 "已导入商品 3 种" "$admin" import "$book" goods "$examples/goods.csv"
expect 0 "已导入供应商 2 家" "$admin" import "$book" suppliers "$examples/suppliers.csv"
expect 0 "已导入客户 2 家" "$admin" import "$book" customers "$examples/customers.csv"
expect 0 "已导入入库单 2 张(4 条分录)，单据号码 000000001 至 000000002，已记帐" "$admin" import "$book" rkd "$examples/rkd.csv" --post
expect 0 "已导入出库单 2 张(4 条分录)，单据号码 000000001 至 000000002，已记帐" "$admin" import "$book" ckd "$examples/ckd.csv" --post
expect 0 "帐套一致" "$admin" audit "$book"
expect 2 '第 4 行 列“商品编码”: 关键字(编码)不能重复!' "$admin" import "$book" goods "$examples/goods.csv"
expect 0 $'n\n13' "$admin" sql "$book" "select count(*) as n from aspkm"
expect 2 "不认识的导入类别: orders" "$admin" import "$book" orders "$examples/goods.csv"
expect 2 "找不到文件" "$admin" import "$book" goods "$work/nothing.csv"
expect 2 "不认识的参数: --posted" "$admin" import "$book" rkd "$examples/rkd.csv" --posted
expect 2 "用法" "$admin" import "$book" goods
expect 0 "0 行受影响" "$admin" sql "$book" "create trigger broken before insert on aspmxzm begin select raise(abort, 'disk trouble'); end"
expect 1 "导入未能完成，没有导入任何数据: " "$admin" import "$book" rkd "$examples/rkd.csv" --post
expect 0 $'n\n2' "$admin" sql "$book" "select count(*) as n from asprkd"

# A book with one damaged inner page (the address book's, which nothing here
# reads): every verb that would write refuses it with what to do, and the
# file stays byte for byte as it was.
book="$work/damaged"
expect 0 "口令:" "$admin" demo "$book"
"$admin" sql "$book" "insert into ASPRKD (DJHM, RQ, KHBM, Je, NOTE, BZW) values ('000000001', #2004-03-15#, 'G001', 0, 'n', '1')" >/dev/null
"$admin" sql "$book" "insert into asprkdd (DJHM, FLBH, Spbm, BzLx, SL, DJ, JBSL, JBDJ, JE, slA) values ('000000001', 1, 'XZ001', 12, 1, 10, 12, 10, 120, 12)" >/dev/null
expect 0 "1 行受影响" "$admin" sql "$book" "update System set Sys2 = '2'"  # month-start and start-work would run
file="$book/DATA/DbVexa.mdb"
page=$(sqlcipher "$file" "pragma key = '735'; pragma cipher_page_size = 4096; select rootpage from sqlite_master where name = 'atxl';" | tail -1)
size=$(sqlcipher "$file" "pragma key = '735'; pragma cipher_page_size = 4096; pragma page_size;" | tail -1)
at=$(( (page - 1) * size + size / 2 ))
byte=$(od -An -tu1 -j "$at" -N1 "$file" | tr -d ' ')
printf "$(printf '\\%03o' $(( byte ^ 90 )))" | dd of="$file" bs=1 seek="$at" conv=notrunc status=none
before=$(md5sum < "$file")
damaged="数据库文件已损坏，不能再写入数据！请从最近的月末备份恢复。"
expect 2 "$damaged" "$admin" post "$book" rkd 1
expect 2 "$damaged" "$admin" import "$book" rkd "$examples/rkd.csv" --post
expect 2 "$damaged" "$admin" import "$book" goods "$examples/goods.csv"
expect 2 "$damaged" "$admin" tidy "$book"
expect 2 "$damaged" "$admin" ledgers "$book" --date 2004-04-01 --goods --customers --suppliers
expect 2 "$damaged" "$admin" month-start "$book" --date 2004-03-31 --clear-documents
expect 2 "$damaged" "$admin" start-work "$book" --yes
expect 2 "" "$admin" month-end "$book" --date 2004-03-31  # refused, whichever it tells first
expect 2 "$damaged" with $'pw2\n' "$admin" passwd "$book" admin
expect 2 "$damaged" "$admin" sql "$book" "delete from asprkdd"
expect 2 "$damaged" "$admin" audit "$book"
expect 0 $'n\n1' "$admin" sql "$book" "select count(*) as n from asprkdd"  # still looked into
[[ -e "$book/DATA/DB200403.MDB" ]] && { echo "FAIL: a damaged book became a month's copy"; failures=$((failures + 1)); }
[[ "$(md5sum < "$file")" == "$before" ]] || { echo "FAIL: a verb wrote into the damaged book"; failures=$((failures + 1)); }

# The benchmark on a tiny book: exit 0, a row for every operation, and a
# synthetic book the audit finds consistent (the figures mean nothing here).
bench=$("$admin" bench "$work/bench" --goods 200 --customers 20 --suppliers 10 --lines 500 --ledger-rows 2000 2>&1)
rc=$?
[[ $rc -eq 0 ]] || { echo "FAIL: bench exited $rc: $bench"; failures=$((failures + 1)); }
for row in "打开商品档案(200 种商品)" 商品档案点击标题按名称排序 一种商品的保管帐和销售明细帐 \
           "入库汇总 Q1" "入库汇总 Q2" "入库汇总 Q3" "出库汇总 C1" "出库汇总 C2" "出库汇总 C3" "出库汇总 C4" \
           收款汇总 付款汇总 打开商品库存查询 商品库存查询移到下一种商品 "100 行入库单记帐" "100 行出库单记帐" \
           "帐套一致性检查(0 处问题)" "月末数据处理(含数据库备份)" "尺码分析三页(全部商品" \
           "尺码分析三页(一个类别" "常驻内存 VmRSS"; do
    [[ "$bench" == *"$row"* ]] || { echo "FAIL: the bench table has no row '$row': $bench"; failures=$((failures + 1)); }
done
expect 2 "性能测试需要一个空目录" "$admin" bench "$work/bench" --goods 200
expect 2 "--lines 需要一个正整数" "$admin" bench --lines 0
expect 2 "--goods 需要一个正整数" "$admin" bench --goods
expect 2 "用法" "$admin" bench --rows 5
expect 2 "用法" "$admin" bench "$work/b1" "$work/b2"

# The size analysis's tables: on the screen, as CSV, and the refusals.
"$admin" sql "$d" "update ASPKM set Kcsl = 6, kcslA = 3, kcslB = 0, kcslC = 3 where Spbm = 'XZ001'" >/dev/null
"$admin" sql "$d" "insert into AXSLSZ (Spbm, Djhm, Rq, sl, slA, slB, slC) values ('XZ001', 'C000000001', #2026-03-05#, 6, 1, 3, 2)" >/dev/null
expect 0 $'XZ001\t跑步鞋\tR-1001\t运动鞋\t销售\t1\t3\t2' "$admin" sizes "$d" --from 2026-03-01 --to 2026-03-31
expect 0 $'XZ001\t跑步鞋\tR-1001\t运动鞋\t37\t3' "$admin" sizes "$d" --from 2026-03-01 --to 2026-03-31 --missing
expect 0 $'类别销售\t2\t6\t4' "$admin" sizes "$d" --from 2026-03-01 --to 2026-03-31 --goods XZ001 --suggest 12
expect 0 "已写入 1 行" "$admin" sizes "$d" --from 2026-03-01 --to 2026-03-31 --missing --csv "$work/sizes.csv"
grep -q "尺码 37" "$work/sizes.csv" || { echo "FAIL: the CSV has no size titles: $(cat "$work/sizes.csv")"; failures=$((failures + 1)); }
expect 2 "需要 --from 和 --to" "$admin" sizes "$d" --from 2026-03-01
expect 2 "只能给出一个" "$admin" sizes "$d" --from 2026-03-01 --to 2026-03-31 --suggest 12 --cover 30
expect 2 "缺码界限" "$admin" sizes "$d" --from 2026-03-01 --to 2026-03-31 --missing --threshold 0
"$admin" sql "$d" "update System set SLY = 1" >/dev/null
expect 2 "没有可按尺码分析的内容" "$admin" sizes "$d" --from 2026-03-01 --to 2026-03-31

# A book appears only when it is complete: an init stopped half-way (here by
# the file size limit) leaves no DbVexa.mdb, and a failure leaves no file at all.
mkdir "$work/cut"
{ (ulimit -f 40; echo pw | "$admin" init "$work/cut" >/dev/null 2>&1); } 2>/dev/null
[[ -e "$work/cut/DATA/DbVexa.mdb" ]] && { echo "FAIL: a stopped init left a book"; failures=$((failures + 1)); }
ls "$work/cut/DATA" | grep -q '\.tmp$' || { echo "FAIL: the stopped init left no temporary file to clear"; failures=$((failures + 1)); }
expect 0 "已建立数据库" with $'pw\n' "$admin" init "$work/cut"
# ... which the next init clears away.
[[ "$(ls "$work/cut/DATA")" == "DbVexa.mdb" ]] || { echo "FAIL: left behind: $(ls "$work/cut/DATA")"; failures=$((failures + 1)); }
mkdir "$work/full"
(trap '' XFSZ; ulimit -f 40; echo pw | "$admin" init "$work/full" >/dev/null 2>&1)
[[ -z "$(ls -A "$work/full/DATA")" ]] || { echo "FAIL: a failed init left $(ls "$work/full/DATA")"; failures=$((failures + 1)); }

# A book of 1 KB pages, as books were made before, is converted to 4 KB pages
# by the first command given its directory, and is a book of 4 KB pages after.
expect 0 "已建立数据库" with $'pw\n' "$admin" init "$work/older"
older="$work/older/DATA"
: > "$older/old.mdb"
sqlcipher "$older/DbVexa.mdb" "pragma key = '735'; pragma cipher_page_size = 4096; attach '$older/old.mdb' as o key '735';
  pragma o.cipher_page_size = 1024; select sqlcipher_export('o'); detach o;" >/dev/null
mv "$older/old.mdb" "$older/DbVexa.mdb"
expect 0 "数据库文件已转换为新的格式" "$admin" audit "$work/older"
size=$(sqlcipher "$older/DbVexa.mdb" "pragma key = '735'; pragma cipher_page_size = 4096; pragma page_size;" 2>&1 | tail -1)
[[ "$size" == 4096 && "$(ls "$older")" == "DbVexa.mdb" ]] || { echo "FAIL: not converted: $size, $(ls "$older")"; failures=$((failures + 1)); }
output=$("$admin" audit "$work/older" 2>&1)
[[ "$output" != *"转换"* ]] || { echo "FAIL: converted twice: $output"; failures=$((failures + 1)); }

[[ $failures -eq 0 ]] && echo "all admin tool checks passed"
exit $failures
