<?xml version="1.0" encoding="UTF-8"?>
<!--
  The CRA's tax data as the import page. What the import reads from it:
  - every list whose first item starts with a tick box is a group; an unticked
    group is not imported;
  - "title" attributes carry the entries, FORM.field=value, or field=value
    for the slip being filled;
  - between the headings "Slips" and "Summary" (only a heading's text
    switches the part; no text of the reply stands in a heading), a list
    item holding
    "KINDSlip " first starts a slip of that kind; its second child is a span
    whose input takes the exchange rate of a foreign slip; its fourth child
    holds the slip's issuer and boxes, which recognise a slip already
    imported (a copy made before the issuer stood there kept the part of
    class "boxes" alone).
  - a reply's text in an entry keeps its characters, yet none of them ends
    the entry or starts another: t:entry() (the program's) writes "%", "|",
    "=", "+" (and in a name ".") as "%%", "%p", "%e", "%a" ("%d"), which the
    import reads back.
  What the program left out of a long reply (slips past the copies a return
  holds or past the page's boxes, slips of a type no form takes, boxes and
  carry-forward amounts past the page's rows), what the reply holds where
  the page reads nothing (under the reply node, its header, Slips, a slip
  or CarryForward, and any slip or box elsewhere), an amount, issuer or
  code holding another element and a slip or value with an attribute the
  page does not read (left off the page), a box given twice in a slip and a
  carry-forward amount given twice (with the field the import reads them
  into) and an issuer no field of its slip takes stand in a "leftout" item
  whose "data-left-out" attribute holds the count.
  The page is written without white space between elements, so a browser and
  the headless reader count the same children.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:q="urn:quellbridgelite:left-out" xmlns:t="urn:quellbridgelite:entry-text" exclude-result-prefixes="q t">
  <xsl:output method="html" encoding="UTF-8" indent="no"/>
  <!-- White space between elements is no text of the reply; inside a value
       it is part of it, also between two comments: "1 00" is no amount. -->
  <xsl:strip-space elements="*"/>
  <xsl:preserve-space elements="TaxYear Issuer Box Other PriorProvince UnusedRRSPContributions HBPRepayment
      HBPBalance LLPRepayment LLPBalance FederalTuition ProvincialTuition CNIL NetCapitalLoss"/>

  <xsl:template match="/">
    <xsl:apply-templates select="/*/*[1]/*[1]/*[2]"/>
  </xsl:template>

  <xsl:template match="*">
    <html><head><meta charset="UTF-8"/><title>Tax data from the CRA</title>
    <style>body{font-family:sans-serif;font-size:13px}ul,ol{list-style:none;padding-left:1em}li.head{font-weight:bold}span.amount,span.box{margin-left:1em}div.boxes span{display:inline-block;min-width:12em}</style></head>
    <body><h1>Tax data from the CRA</h1>
    <p>Tax year <xsl:value-of select="Header/TaxYear"/></p>
    <xsl:apply-templates select="CarryForward"/>
    <h2>Slips</h2>
    <xsl:apply-templates select="Slips/Slip"/>
    <xsl:apply-templates select="Slips/q:LeftOut"/>
    <xsl:apply-templates select="q:LeftOut"/>
    <h2>Summary</h2>
    <p><xsl:value-of select="count(Slips/Slip)"/> slips</p>
    </body></html>
  </xsl:template>

  <!-- Carry-forward amounts: one group, one row per known amount. -->
  <xsl:template match="CarryForward">
    <ul class="group"><li class="head"><input type="checkbox" checked="checked"/>Carry-forward amounts</li>
    <xsl:apply-templates select="*" mode="carry"/>
    <xsl:for-each select="q:LeftOut[not(@why)]"><li class="leftout" data-left-out="{@count}" data-what="carry"><xsl:value-of select="@count"/> more carry-forward amounts in the CRA data are not shown.</li></xsl:for-each></ul>
    <xsl:apply-templates select="q:LeftOut[@why]"/>
  </xsl:template>

  <!-- The field a carry-forward amount goes to. -->
  <xsl:template match="*" mode="target">
    <xsl:choose>
      <xsl:when test="self::PriorProvince">CARRY.dec31_province_prior</xsl:when>
      <xsl:when test="self::UnusedRRSPContributions">CARRY.RRSP1</xsl:when>
      <xsl:when test="self::HBPRepayment">CARRY.HBPRepay</xsl:when>
      <xsl:when test="self::HBPBalance">CARRY.HBPBalance</xsl:when>
      <xsl:when test="self::LLPRepayment">CARRY.LLPRepay</xsl:when>
      <xsl:when test="self::LLPBalance">CARRY.LLPBalance</xsl:when>
      <xsl:when test="self::FederalTuition">CARRY.federalTuition1</xsl:when>
      <xsl:when test="self::ProvincialTuition">CARRY.provincialTuition1</xsl:when>
      <xsl:when test="self::CNIL">CARRY.CNIL1</xsl:when>
      <xsl:when test="self::NetCapitalLoss">LOSS.capital_amount1_1</xsl:when>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="*" mode="carry">
    <xsl:variable name="target"><xsl:apply-templates select="." mode="target"/></xsl:variable>
    <xsl:if test="string($target) != ''">
      <li><xsl:attribute name="title"><xsl:value-of select="$target"/>=<xsl:value-of select="t:entry(normalize-space(.))"/></xsl:attribute><span class="label"><xsl:value-of select="local-name()"/></span><span class="amount"><xsl:value-of select="."/></span></li>
    </xsl:if>
  </xsl:template>

  <!-- A slip: a group of its own holding the slip item. The group's heading
       starts with the slip's number, so that no type makes it a slip's word,
       and a blank of the type stands as "_" in the word. The item carries
       the slip's number, which names it in the notes on boxes given twice.
       The issuer goes to the name field of the slip's form: a T4's through
       its span's title (as copies made before kept it in their HTML), the
       others' through the title of the part holding the issuer and the
       boxes, outside that HTML. A slip whose form has no field for it, and a
       T4RIF's or T4RSP's whose box 60 (the payer's name) says another,
       names it in a "leftout" item. -->
  <xsl:template match="Slip">
    <xsl:variable name="name">
      <xsl:choose>
        <xsl:when test="@type = 'T4A' or @type = 'T5' or @type = 'T5007' or @type = 'T4E'">payer_name1</xsl:when>
        <xsl:when test="@type = 'T3'">trust_name1</xsl:when>
        <xsl:when test="@type = 'T5008'">dealer_name1</xsl:when>
        <xsl:when test="@type = 'T4RIF' or @type = 'T4RSP'">box60</xsl:when>
        <xsl:when test="@type = 'T1204'">payerName</xsl:when>
        <xsl:when test="@type = 'RRSPContributionReceipt' or @type = 'RRSP(R)' or @type = 'PRPP' or @type = 'PRPP(R)'">issuer_name</xsl:when>
        <xsl:when test="@type = 'ManitobaRentAssist' or @type = 'RENTASST'">payer_name</xsl:when>
        <xsl:when test="@type = 'T5013' or @type = 'T5013_' or @type = 'T5013A_'">partnership_name</xsl:when>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="issuer" select="normalize-space(Issuer)"/>
    <xsl:variable name="box60" select="$name = 'box60' and Box[@code = '60']"/>
    <ul class="group"><li class="head"><input type="checkbox" checked="checked"/><xsl:value-of select="position()"/>. <xsl:value-of select="@type"/> slip</li>
    <li><ol class="slip"><li data-slip="{position()}"><span class="word"><xsl:value-of select="translate(@type, ' &#9;&#10;&#13;', '____')"/>Slip </span><span class="rate">Exchange rate <input type="text" size="8" value=""/></span><br/><div class="slip"><xsl:if test="$name != '' and Issuer and not($box60)"><xsl:attribute name="title"><xsl:value-of select="$name"/>=<xsl:value-of select="t:entry($issuer)"/></xsl:attribute></xsl:if><span class="issuer"><xsl:if test="@type = 'T4'"><xsl:attribute name="title">employer_name1=<xsl:value-of select="t:entry(normalize-space(Issuer))"/></xsl:attribute></xsl:if><xsl:value-of select="Issuer"/></span><div class="boxes"><xsl:apply-templates select="Box|Other"/></div></div><xsl:if test="$issuer != '' and @type != 'T4' and ($name = '' or ($box60 and not(Box[@code = '60'][normalize-space(.) = $issuer])))"><p class="leftout" data-left-out="1" data-what="issuer" data-issuer="{$issuer}"><xsl:if test="$box60"><xsl:attribute name="data-box">60</xsl:attribute></xsl:if>The issuer <xsl:value-of select="$issuer"/> is not read: <xsl:choose><xsl:when test="$box60">box 60 of the slip names the payer.</xsl:when><xsl:otherwise>the slip's form has no field for it.</xsl:otherwise></xsl:choose></p></xsl:if><xsl:for-each select="q:LeftOut"><p class="leftout" data-left-out="{@count}" data-what="boxes"><xsl:value-of select="@count"/> more boxes of this slip in the CRA data are not shown.</p></xsl:for-each></li></ol></li></ul>
  </xsl:template>

  <!-- Slips left out: of one type past the copies a return holds, past the
       page's boxes, or of a type no form takes (without a type: those of
       the other such types). -->
  <xsl:template match="q:LeftOut">
    <xsl:choose>
      <xsl:when test="@why = 'unread' and @path"><p class="leftout" data-left-out="{@count}" data-what="unread" data-path="{@path}" data-slips="{@slips}" data-boxes="{@boxes}"><xsl:value-of select="@path"/> in the CRA data is not read (<xsl:value-of select="@count"/>).</p></xsl:when>
      <xsl:when test="@why = 'unread'"><p class="leftout" data-left-out="{@count}" data-what="unread-others" data-slips="{@slips}" data-boxes="{@boxes}"><xsl:value-of select="@count"/> more parts of the CRA data in other places are not read.</p></xsl:when>
      <xsl:when test="@why = 'twice' and @path"><p class="leftout" data-left-out="{@count}" data-what="twice" data-path="{@path}"><xsl:if test="@slip"><xsl:attribute name="data-slip"><xsl:value-of select="@slip"/></xsl:attribute><xsl:attribute name="data-field">box<xsl:value-of select="t:entry(@code, true())"/></xsl:attribute></xsl:if><xsl:value-of select="@path"/> is given <xsl:value-of select="@count"/> times in the CRA data: the last that can be read is read.</p></xsl:when>
      <xsl:when test="@why = 'twice'"><p class="leftout" data-left-out="{@count}" data-what="twice-others"><xsl:value-of select="@count"/> more boxes are given more than once in a slip of the CRA data: the last that can be read is read.</p></xsl:when>
      <xsl:when test="@why = 'nested' and @path"><p class="leftout" data-left-out="{@count}" data-what="nested" data-path="{@path}" data-held="{@held}"><xsl:value-of select="@path"/> in the CRA data holds <xsl:value-of select="@held"/>: it is not read (<xsl:value-of select="@count"/>).</p></xsl:when>
      <xsl:when test="@why = 'nested'"><p class="leftout" data-left-out="{@count}" data-what="nested-others"><xsl:value-of select="@count"/> more values in other places of the CRA data hold another element: they are not read.</p></xsl:when>
      <xsl:when test="@why = 'amount-twice'"><xsl:variable name="target"><xsl:apply-templates select="(//CarryForward/*[local-name() = current()/@name][namespace-uri() = ''])[1]" mode="target"/></xsl:variable><p class="leftout" data-left-out="{@count}" data-what="amount-twice" data-path="{@path}" data-field="{$target}"><xsl:value-of select="@path"/> is given <xsl:value-of select="@count"/> times in the CRA data: the last that can be read is read.</p></xsl:when>
      <xsl:when test="@why = 'attribute' and @path"><p class="leftout" data-left-out="{@count}" data-what="attribute" data-path="{@path}" data-held="{@held}"><xsl:value-of select="@path"/> in the CRA data has the attribute <xsl:value-of select="@held"/>, which the import does not read: it is not read (<xsl:value-of select="@count"/>).</p></xsl:when>
      <xsl:when test="@why = 'attribute'"><p class="leftout" data-left-out="{@count}" data-what="attribute-others"><xsl:value-of select="@count"/> more slips and values in other places of the CRA data have attributes the import does not read: they are not read.</p></xsl:when>
      <xsl:when test="@why = 'page'"><p class="leftout" data-left-out="{@count}" data-what="page" data-type="{translate(@type, ' &#9;&#10;&#13;', '____')}"><xsl:value-of select="@count"/> more <xsl:value-of select="@type"/> slips in the CRA data are not shown: the page shows no more boxes.</p></xsl:when>
      <xsl:when test="@why = 'type' and @type"><p class="leftout" data-left-out="{@count}" data-what="type" data-type="{translate(@type, ' &#9;&#10;&#13;', '____')}"><xsl:value-of select="@count"/> slips of type <xsl:value-of select="@type"/> in the CRA data are not shown: no form takes them.</p></xsl:when>
      <xsl:when test="@why = 'type'"><p class="leftout" data-left-out="{@count}" data-what="types"><xsl:value-of select="@count"/> slips of other types in the CRA data are not shown: no form takes them.</p></xsl:when>
      <xsl:otherwise><p class="leftout" data-left-out="{@count}" data-what="slips" data-type="{translate(@type, ' &#9;&#10;&#13;', '____')}"><xsl:value-of select="@count"/> more <xsl:value-of select="@type"/> slips in the CRA data are not shown: a return holds no more copies of a slip.</p></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="Box">
    <span class="box"><xsl:attribute name="title">box<xsl:value-of select="t:entry(@code, true())"/>=<xsl:value-of select="t:entry(normalize-space(.))"/></xsl:attribute><b><xsl:value-of select="@code"/></b><xsl:text> </xsl:text><xsl:value-of select="."/></span>
  </xsl:template>

  <!-- Other information: the pairs of code and amount, in order. -->
  <xsl:template match="Other">
    <xsl:variable name="n" select="count(preceding-sibling::Other) + 1"/>
    <span class="box"><xsl:attribute name="title">add_box<xsl:value-of select="$n"/>_num=<xsl:value-of select="t:entry(@code)"/>|add_box<xsl:value-of select="$n"/>_amount=<xsl:value-of select="t:entry(normalize-space(.))"/></xsl:attribute><b><xsl:value-of select="@code"/></b><xsl:text> </xsl:text><xsl:value-of select="."/></span>
  </xsl:template>
</xsl:stylesheet>
